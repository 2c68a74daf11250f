/*
 * Draws a label from cached line textures and remakes them when their inputs change. Draw compares
 * the current settings, text and renderer with those of the last build, and calls Rebuild on a
 * difference. Rebuild picks a font size, breaks the text into lines and has the renderer rasterize
 * each one. Layout and textures are in window pixels while rectangles are in canvas units, so
 * sizes are multiplied by the window scale on the way in and divided by it when a quad is placed
 * in local space.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiDrawContext.h"

namespace arc {

namespace {
int PixelSize(int canvasSize, float windowScale) {
    const long px = std::lround(static_cast<float>(canvasSize) * windowScale);
    return px < 1 ? 1 : static_cast<int>(px);
}

float WrapWidth(const Text& label, Vec2 size, float windowScale) {
    return label.wrap ? std::fmax(size.x * windowScale, 1.0f) : TextLayout::NO_WRAP;
}
}  // namespace

Text::Text() { raycastTarget = false; }

Text::Settings Text::Current(const Rect& rect, float windowScale) const {
    return Settings{fontSize, minFontSize, wrap, bestFit, lineSpacing, outlineWidth, rect.Size(), windowScale};
}

void Text::Draw(UiDrawContext& ctx) {
    const Settings now = Current(ctx.LocalRect(), ctx.WindowScale());
    // Alignment and colours are not part of the comparison: they are applied below at draw time,
    // so changing them keeps the textures.
    if (textureOwner != &ctx.Renderer() || !(now == laid) || laidText != text) Rebuild(ctx.Renderer(), now);
    const Color fill = DrawColor(ctx);
    if (fill.a <= 0.0f) return;
    Color edge = outlineColor;
    edge.a *= fill.a;
    const float s = now.windowScale;
    // A 40 pixel block in a 100 pixel rectangle starts at 0, 30 or 60 for upper, middle or lower.
    const float top = (now.size.y * s - layout.Height()) * VerticalFraction(alignment);
    for (size_t i = 0; i < textures.size(); ++i) {
        const TextLine& line = layout.Lines()[i];
        const Vec2 at{(now.size.x * s - line.width) * HorizontalFraction(alignment), top + static_cast<float>(i) * layout.LineAdvance()};
        const float o = static_cast<float>(outlinePixels);
        if (textures[i].outline.id) DrawTexture(ctx, textures[i].outline, at - Vec2{o, o}, edge);
        if (textures[i].fill.id) DrawTexture(ctx, textures[i].fill, at, fill);
    }
}

void Text::DrawTexture(UiDrawContext& ctx, const TextureInfo& texture, Vec2 offset, Color color) const {
    const Rect& r = ctx.LocalRect();
    const float s = ctx.WindowScale();
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    // The offset runs down from the upper left corner in pixels, while local y runs up in canvas
    // units.
    const Vec2 topLeft{r.x + offset.x / s, r.y + r.height - offset.y / s};
    if (ctx.IsUnrotatedUnscaled()) {
        // Whole pixels keep the glyphs as sharp as they were rasterized.
        const Vec2 p = ctx.ToWindow(topLeft);
        ctx.AddWindowQuad(Rect{std::round(p.x), std::round(p.y), w, h}, color);
    } else {
        ctx.AddQuad(Rect{topLeft.x, topLeft.y - h / s, w / s, h / s}, Rect{0, 0, 1, 1}, color);
    }
    // Each line has a texture of its own, so its quad must be submitted before the next one is
    // added.
    ctx.Flush(texture.id);
}

void Text::Rebuild(IRenderer& renderer, const Settings& settings) {
    // Textures of another renderer (the backend changed) are gone with it: forget them.
    if (textureOwner == &renderer) ReleaseTextures();
    else textures.clear();
    textureOwner = &renderer;
    laid = settings;
    // Copied before anything is measured, because Fits, Build and Line all read this copy.
    laidText = text;
    usedSize = settings.bestFit ? BestFitSize(renderer, settings) : settings.fontSize;
    const int px = PixelSize(usedSize, settings.windowScale);
    // Needed even after BestFitSize, whose last trial may have left the layout at a size other
    // than the chosen one.
    layout.Build(laidText, px, WrapWidth(*this, settings.size, settings.windowScale), settings.lineSpacing, renderer);
    outlinePixels = 0;
    // A thin outline still gets one pixel: 0.3 units at scale 1 rounds to 0 and is raised to 1.
    if (settings.outlineWidth > 0.0f) outlinePixels = std::max(1, static_cast<int>(std::lround(settings.outlineWidth * settings.windowScale)));
    textures.resize(layout.Lines().size());
    for (size_t i = 0; i < textures.size(); ++i) {
        const std::string_view line = Line(i);
        textures[i] = LineTextures{};
        // A blank line gets no textures but keeps its slot, so textures and layout lines share an
        // index.
        if (line.empty()) continue;
        textures[i].fill = renderer.RenderTextLine(line, px, 0);
        if (outlinePixels > 0) textures[i].outline = renderer.RenderTextLine(line, px, outlinePixels);
    }
}

int Text::BestFitSize(IRenderer& renderer, const Settings& settings) {
    int hi = settings.fontSize;
    int lo = std::max(1, std::min(settings.minFontSize, hi));
    if (Fits(renderer, settings, hi)) return hi;
    // The largest size that fits; at the smallest allowed size the text may still overflow.
    while (lo < hi) {
        // Rounding up lets the search end: with lo 10 and hi 11, rounding down would try 10 again
        // and again.
        const int mid = (lo + hi + 1) / 2;
        if (Fits(renderer, settings, mid)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

bool Text::Fits(IRenderer& renderer, const Settings& settings, int size) {
    const float s = settings.windowScale;
    layout.Build(laidText, PixelSize(size, s), WrapWidth(*this, settings.size, s), settings.lineSpacing, renderer);
    // Half a pixel of slack: sizes are rounded to whole pixels.
    return !layout.SplitWord() && layout.Width() <= settings.size.x * s + 0.5f && layout.Height() <= settings.size.y * s + 0.5f;
}

void Text::ReleaseTextures() {
    if (textureOwner) {
        for (const LineTextures& t : textures) {
            if (t.fill.id) textureOwner->ReleaseTexture(t.fill.id);
            if (t.outline.id) textureOwner->ReleaseTexture(t.outline.id);
        }
    }
    textures.clear();
}

void Text::OnDestroy() {
    ReleaseTextures();
    textureOwner = nullptr;
}

}  // namespace arc
