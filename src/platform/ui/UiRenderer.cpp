#include "platform/ui/UiRenderer.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiRoles.h"
#include "platform/ui/UiTree.h"

namespace arc {

namespace {
// Plain comparisons: std::fmin and std::fmax are library calls (NaN rules) in a loop run for
// every UI object every frame.
float Min(float a, float b) { return b < a ? b : a; }
float Max(float a, float b) { return a < b ? b : a; }
// A clip in canvas units as whole window pixels (origin top left), grown to cover partial pixels.
Rect ToWindowClip(const Rect& c, const Affine& canvasToWindow) {
    const Vec2 a = canvasToWindow.Apply({c.x, c.y + c.height}), b = canvasToWindow.Apply({c.x + c.width, c.y});
    const float x0 = std::floor(Min(a.x, b.x)), y0 = std::floor(Min(a.y, b.y));
    const float x1 = std::ceil(Max(a.x, b.x)), y1 = std::ceil(Max(a.y, b.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const UiNode& n, const Rect& clip) {
    const Rect& r = n.rect;
    const Vec2 corners[4] = {n.toCanvas.Apply(r.Min()), n.toCanvas.Apply({r.x, r.y + r.height}), n.toCanvas.Apply(r.Max()),
                             n.toCanvas.Apply({r.x + r.width, r.y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = {Min(lo.x, p.x), Min(lo.y, p.y)};
        hi = {Max(hi.x, p.x), Max(hi.y, p.y)};
    }
    return clip.width > 0.0f && clip.height > 0.0f && lo.x < clip.x + clip.width && hi.x > clip.x && lo.y < clip.y + clip.height &&
           hi.y > clip.y;
}

const Outline* OutlineOf(const GameObject& object) {
    const ComponentRole role = UiRoles::Get().outline;
    if (!object.HasComponentRole(role)) return nullptr;
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (const Component* c = object.ComponentAt(i); c->HasRole(role) && c->Enabled()) return static_cast<const Outline*>(c);
    return nullptr;
}
}  // namespace

void UiRenderer::Draw(IRenderer& renderer, const UiTree& tree) {
    const Rect view = Screen::CanvasViewport();
    const float scale = view.width / Screen::CANVAS_WIDTH;
    // Canvas units (origin lower left, y up) to window pixels (origin top left, y down).
    const Affine canvasToWindow{scale, 0.0f, 0.0f, -scale, view.x, view.y + view.height};
    UiDrawContext ctx(renderer, vertices, effectVertices, canvasToWindow, scale);
    Pass pass{renderer, tree, ctx, canvasToWindow, -1};
    for (const UiNode& node : tree.Nodes()) {
        // Skips this node alone: a child whose group ignores its parents may still be visible and
        // has its own node.
        if (node.alpha <= 0.0f) continue;
        if (node.clip >= 0 && !Overlaps(node, tree.Clip(node.clip))) continue;
        DrawNode(pass, node);
    }
    // Leaves no UI clip behind for whatever is drawn next.
    if (pass.clip >= 0) renderer.SetClip(nullptr);
}

void UiRenderer::DrawNode(Pass& pass, const UiNode& node) {
    const GameObject& object = *node.object;
    const ComponentRole graphic = UiRoles::Get().graphic;
    if (!object.HasComponentRole(graphic)) return;
    bool begun = false;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->HasRole(graphic) || !c->Enabled()) continue;
        auto* g = static_cast<Graphic*>(c);
        if (!begun) {
            // The clip changes only for objects that draw something.
            if (node.clip != pass.clip) {
                pass.clip = node.clip;
                const Rect windowClip = pass.clip >= 0 ? ToWindowClip(pass.tree.Clip(pass.clip), pass.canvasToWindow) : Rect{};
                pass.renderer.SetClip(pass.clip >= 0 ? &windowClip : nullptr);
            }
            pass.ctx.BeginObject(node, OutlineOf(object));
            begun = true;
        }
        g->Draw(pass.ctx);
    }
}

}  // namespace arc
