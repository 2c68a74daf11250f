/*
 * Draws the flattened UI tree in list order, so later nodes cover earlier ones. Draw sets up the
 * canvas-to-window map and a Pass that carries the current clip; DrawNode then switches the clip
 * when needed, announces the object to the draw context and lets its enabled Graphics draw. Nodes
 * carry final alpha and clip values, so no parent has to be consulted here.
 */
#include "platform/ui/UiRenderer.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiTree.h"

namespace arc {

namespace {
// A clip in canvas units as whole window pixels (origin top left), grown to cover partial pixels.
Rect ToWindowClip(const Rect& c, const Affine& canvasToWindow) {
    // The y axis flips, so a is the upper left corner in the window. With scale 1.5 and a viewport
    // at 0,0 that is 960 high, the clip {1, 1, 3, 3} spans x 1.5 to 6 and y 954 to 958.5, which
    // gives {1, 954, 5, 5}.
    const Vec2 a = canvasToWindow.Apply({c.x, c.y + c.height}), b = canvasToWindow.Apply({c.x + c.width, c.y});
    const float x0 = std::floor(std::fmin(a.x, b.x)), y0 = std::floor(std::fmin(a.y, b.y));
    const float x1 = std::ceil(std::fmax(a.x, b.x)), y1 = std::ceil(std::fmax(a.y, b.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const UiNode& n, const Rect& clip) {
    const Rect& r = n.rect;
    const Vec2 corners[4] = {n.toCanvas.Apply(r.Min()), n.toCanvas.Apply({r.x, r.y + r.height}), n.toCanvas.Apply(r.Max()),
                             n.toCanvas.Apply({r.x + r.width, r.y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y)};
    }
    // Compares bounding boxes, so a rotated object may pass though it misses the clip; touching
    // edges do not count as overlap.
    return clip.width > 0.0f && clip.height > 0.0f && lo.x < clip.x + clip.width && hi.x > clip.x && lo.y < clip.y + clip.height &&
           hi.y > clip.y;
}

const Outline* OutlineOf(const GameObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* o = dynamic_cast<const Outline*>(object.ComponentAt(i)); o && o->Enabled()) return o;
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
    bool begun = false;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(object.ComponentAt(i));
        if (!g || !g->Enabled()) continue;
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
