/*
 * Collects an object's triangles in window pixels and hands them to the renderer one texture at a
 * time. BeginObject selects the node, its transform and its optional outline, and has to come
 * before the accessors and Add calls that rely on them. The Add calls append vertices, and Flush
 * draws and empties the buffer, adding the outline copies if enabled. Both vertex buffers belong
 * to the caller.
 */
#include "platform/ui/UiDrawContext.h"

#include "platform/ui/Outline.h"
#include "platform/ui/UiTree.h"

namespace arc {

UiDrawContext::UiDrawContext(IRenderer& r, std::vector<Vertex>& v, std::vector<Vertex>& e, const Affine& c2w, float scale)
    : renderer(r), vertices(v), effectVertices(e), canvasToWindow(c2w), windowScale(scale) {
    vertices.clear();
}

void UiDrawContext::BeginObject(const UiNode& n, const Outline* o) {
    node = &n;
    outline = o;
    // Applied right to left: local to canvas, then canvas to window.
    toWindow = canvasToWindow * n.toCanvas;
    // Vertices not flushed for the previous object are dropped here.
    vertices.clear();
}

GameObject& UiDrawContext::Object() const { return *node->object; }
const Rect& UiDrawContext::LocalRect() const { return node->rect; }
float UiDrawContext::Alpha() const { return node->alpha; }
bool UiDrawContext::IsUnrotatedUnscaled() const { return node->toCanvas.IsTranslation(); }

void UiDrawContext::AddQuad(const Rect& r, const Rect& uv, Color color) {
    const Vec2 p[4] = {ToWindow(r.Min()), ToWindow({r.x, r.y + r.height}), ToWindow(r.Max()), ToWindow({r.x + r.width, r.y})};
    // Corners lower left, upper left, upper right, lower right; the texture's origin is its top left.
    const Vec2 t[4] = {{uv.x, uv.y + uv.height}, {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) Push(p[i], color, t[i]);
}

void UiDrawContext::AddTriangle(const Vec2 local[3], const Vec2 uv[3], Color color) {
    for (int i = 0; i < 3; ++i) Push(ToWindow(local[i]), color, uv[i]);
}

void UiDrawContext::AddWindowQuad(const Rect& w, Color color) {
    // Window y grows downwards, so the lower corners are at y + height, unlike in AddQuad's local
    // rectangle.
    const Vec2 p[4] = {{w.x, w.y + w.height}, {w.x, w.y}, {w.x + w.width, w.y}, {w.x + w.width, w.y + w.height}};
    const Vec2 t[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) Push(p[i], color, t[i]);
}

void UiDrawContext::Flush(TextureId texture) {
    if (vertices.empty()) return;
    if (!outline || !outline->IsActiveAndEnabled()) {
        renderer.DrawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()));
        vertices.clear();
        return;
    }
    // Four shifted copies in the effect colour go first, so the graphic covers them.
    const Vec2 d{outline->effectDistance.x * windowScale, -outline->effectDistance.y * windowScale};
    // An effectDistance of (2, -2) at window scale 1.5 gives d = (3, 3), so the copies sit 3
    // pixels away on both axes, one towards each corner.
    const Vec2 shifts[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    effectVertices.clear();
    for (const Vec2& shift : shifts) {
        for (const Vertex& v : vertices) {
            Color c = outline->effectColor;
            // Lets the outline fade with the graphic: an effect alpha of 0.5 on a vertex alpha of
            // 0.5 gives 0.25.
            if (outline->useGraphicAlpha) c.a *= v.color.a;
            effectVertices.push_back(Vertex{v.position + shift, c, v.uv});
        }
    }
    // Copies and graphic go out in one call, so a quad's 6 vertices become 30.
    effectVertices.insert(effectVertices.end(), vertices.begin(), vertices.end());
    renderer.DrawTriangles(texture, effectVertices.data(), static_cast<int>(effectVertices.size()));
    vertices.clear();
}

}  // namespace arc
