#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/Resources.h"
#include "platform/ui/ImageMesh.h"
#include "platform/ui/UiDrawContext.h"

namespace arc {

void Image::SetNativeSize() {
    if (!sprite || !rectTransform()) return;
    rectTransform()->SetSize({static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
}

void Image::Draw(UiDrawContext& ctx) {
    const Color c = DrawColor(ctx);
    if (c.a <= 0.0f) return;
    if (type == Type::Sliced && sprite && sprite->IsSliced()) {
        ImageMesh::Sliced(ctx, ctx.LocalRect(), *sprite, pixelsPerUnitMultiplier, fillCenter, c);
    } else if (type == Type::Filled) {
        const Rect r = FittedRect(ctx);
        if (fillMethod == FillMethod::Radial360) ImageMesh::FilledRadial(ctx, r, fillOrigin, fillClockwise, fillAmount, c);
        else ImageMesh::FilledLinear(ctx, r, fillMethod == FillMethod::Vertical, fillOrigin, fillAmount, c);
    } else if (coverWindow && !preserveAspect && ctx.IsUnrotatedUnscaled()) {
        ctx.AddWindowQuad(CoveredWindowRect(ctx), c);
    } else {
        ImageMesh::Simple(ctx, FittedRect(ctx), c);
    }
    ctx.Flush(Resources::TextureOf(sprite));
}

Rect Image::CoveredWindowRect(const UiDrawContext& ctx) {
    const Rect& r = ctx.LocalRect();
    const Vec2 a = ctx.ToWindow(r.Min()), b = ctx.ToWindow(r.Max());
    float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // Within half a pixel of the canvas's edge counts as reaching it.
    constexpr float SLACK = 0.5f;
    const Rect view = Screen::CanvasViewport();
    const float windowWidth = static_cast<float>(Screen::WindowPixelWidth());
    const float windowHeight = static_cast<float>(Screen::WindowPixelHeight());
    if (left <= view.x + SLACK) left = std::min(left, 0.0f);
    if (right >= view.x + view.width - SLACK) right = std::max(right, windowWidth);
    if (top <= view.y + SLACK) top = std::min(top, 0.0f);
    if (bottom >= view.y + view.height - SLACK) bottom = std::max(bottom, windowHeight);
    return {left, top, right - left, bottom - top};
}

Rect Image::FittedRect(const UiDrawContext& ctx) const {
    Rect r = ctx.LocalRect();
    // These checks also keep the divisions below from meeting a zero height or aspect.
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteAspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    const Vec2 pivot = ctx.Object().rectTransform()->pivot;
    // A square sprite in a 200 x 100 rectangle becomes 100 wide, and a pivot x of 0.5 moves it 50
    // to the right.
    if (r.width / r.height > spriteAspect) {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

}  // namespace arc
