#include "platform/WorldDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/Resources.h"

namespace arc {

namespace {
std::vector<WorldDrawable*>& Drawables() {
    static std::vector<WorldDrawable*> list;
    return list;
}
// Counts the drawables' enables and disables: the draw order is sorted anew only after one.
uint64_t& ListChanges() {
    static uint64_t changes = 0;
    return changes;
}
std::vector<Vertex>& ScratchBuffer() {
    static std::vector<Vertex> buffer;
    return buffer;
}

void PushQuad(std::vector<Vertex>& out, const Vec2 p[4], const Vec2 uv[4], Color c) {
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    // Six vertices for four corners: the triangles 0-1-2 and 0-2-3 share the diagonal from corner
    // 0 to corner 2.
    for (int i : order) out.push_back(Vertex{p[i], c, uv[i]});
}
}  // namespace

const std::vector<WorldDrawable*>& EnabledWorldDrawables() { return Drawables(); }

WorldDrawContext::WorldDrawContext(IRenderer& r, const Camera& camera) : renderer(r) {
    const Rect view = Screen::CanvasViewport();
    const Vec2 visible = camera.VisibleSize();
    const Vec3 e = camera.transform().Position();
    eye = {e.x, e.y};
    // Window y grows downwards, hence the minus. A view of 800 by 600 pixels showing 8 by 6 units
    // gives (100, -100), so a point one unit right of and above the eye lands 100 pixels right of
    // and above the centre.
    scale = {view.width / visible.x, -view.height / visible.y};
    centre = view.Center();
}

Vec2 WorldDrawContext::ToWindow(Vec2 world) const {
    return {centre.x + (world.x - eye.x) * scale.x, centre.y + (world.y - eye.y) * scale.y};
}

std::vector<Vertex>& WorldDrawContext::Scratch() {
    // Clearing keeps the capacity, so later frames seldom allocate, but it discards whatever an
    // earlier caller left in the buffer.
    ScratchBuffer().clear();
    return ScratchBuffer();
}

void WorldDrawable::OnEnable() {
    static uint64_t serials = 0;
    if (drawSerial == 0) drawSerial = ++serials;
    listIndex = Drawables().size();
    Drawables().push_back(this);
    ++ListChanges();
}
// The list's order does not matter (the pass sorts it): the last one takes the leaver's place,
// so a scene of thousands unloads in linear time.
void WorldDrawable::OnDisable() {
    auto& list = Drawables();
    if (listIndex >= list.size() || list[listIndex] != this) return;
    list[listIndex] = list.back();
    list[listIndex]->listIndex = listIndex;
    list.pop_back();
    ++ListChanges();
}

// ---------------------------------------------------------------- sprites

Vec2 SpriteRenderer::DrawnSize() const {
    if (drawMode == DrawMode::Tiled) return size;
    if (!sprite) return {};
    return {sprite->width / sprite->pixelsPerUnit, sprite->height / sprite->pixelsPerUnit};
}

void SpriteRenderer::Draw(WorldDrawContext& ctx) {
    if (!sprite || color.a <= 0.0f) return;
    const Vec2 s = DrawnSize();
    const Transform& t = transform();
    std::vector<Vertex>& v = ctx.Scratch();
    const Vec2 tileSize{sprite->width / sprite->pixelsPerUnit, sprite->height / sprite->pixelsPerUnit};
    const int nx = drawMode == DrawMode::Tiled ? std::max(1, static_cast<int>(std::ceil(s.x / tileSize.x - 1e-4f))) : 1;
    const int ny = drawMode == DrawMode::Tiled ? std::max(1, static_cast<int>(std::ceil(s.y / tileSize.y - 1e-4f))) : 1;
    const Vec2 cell = drawMode == DrawMode::Tiled ? tileSize : s;
    const Vec2 origin = s * -0.5f;
    for (int iy = 0; iy < ny; ++iy) {
        for (int ix = 0; ix < nx; ++ix) {
            const Vec2 lo = origin + Vec2{ix * cell.x, iy * cell.y};
            const Vec2 hi{std::min(lo.x + cell.x, -origin.x), std::min(lo.y + cell.y, -origin.y)};
            const float u1 = (hi.x - lo.x) / cell.x, v1 = (hi.y - lo.y) / cell.y;
            // Corners lower left, upper left, upper right, lower right; the image's origin is its top left.
            Vec2 uv[4] = {{0, 1}, {0, 1 - v1}, {u1, 1 - v1}, {u1, 1}};
            if (flipX) for (Vec2& q : uv) q.x = u1 - q.x;
            if (flipY) for (Vec2& q : uv) q.y = 2.0f - v1 - q.y;
            const Vec2 p[4] = {ctx.ToWindow(t.TransformPoint({lo.x, lo.y})), ctx.ToWindow(t.TransformPoint({lo.x, hi.y})),
                               ctx.ToWindow(t.TransformPoint({hi.x, hi.y})), ctx.ToWindow(t.TransformPoint({hi.x, lo.y}))};
            PushQuad(v, p, uv, color);
        }
    }
    ctx.renderer.DrawDisjointTriangles(Resources::TextureOf(sprite), v.data(), static_cast<int>(v.size()));
}

// ---------------------------------------------------------------- polygons

void PolygonRenderer::Awake() { triangles = Triangulate(points); triangulatedFrom = points.size(); }

void PolygonRenderer::Draw(WorldDrawContext& ctx) {
    if (points.size() < 3 || color.a <= 0.0f) return;
    if (triangulatedFrom != points.size()) Awake();
    const Transform& t = transform();
    std::vector<Vertex>& v = ctx.Scratch();
    for (int index : triangles) {
        const Vec2 local = points[static_cast<size_t>(index)];
        const Vec2 world = t.TransformPoint(local);
        // The texture is laid in world space, so neighbouring shapes line up.
        const Vec2 uv{world.x / textureSize, -world.y / textureSize};
        v.push_back(Vertex{ctx.ToWindow(world), color, uv});
    }
    ctx.renderer.DrawDisjointTriangles(Resources::TextureOf(sprite), v.data(), static_cast<int>(v.size()));
}

void PathRenderer::Draw(WorldDrawContext& ctx) {
    const size_t n = points.size();
    if (n < 2 || color.a <= 0.0f) return;
    const Transform& t = transform();
    std::vector<Vertex>& v = ctx.Scratch();
    const size_t segments = loop ? n : n - 1;
    float along = 0.0f;
    auto offsetAt = [&](size_t i) {
        // Mitred normal at a joint: the average of the two neighbouring segment normals.
        const Vec2 prev = points[(i + n - 1) % n], here = points[i], next = points[(i + 1) % n];
        Vec2 d1 = here - prev, d2 = next - here;
        if (!loop && i == 0) d1 = d2;
        if (!loop && i == n - 1) d2 = d1;
        const Vec2 n1 = Vec2{-d1.y, d1.x} / std::max(1e-6f, d1.Length());
        const Vec2 n2 = Vec2{-d2.y, d2.x} / std::max(1e-6f, d2.Length());
        Vec2 m = n1 + n2;
        const float len = m.Length();
        if (len < 1e-4f) return n1 * (width * 0.5f);
        m = m / len;
        const float cosHalf = std::max(0.35f, Vec2::Dot(m, n1));
        return m * (width * 0.5f / cosHalf);
    };
    for (size_t s = 0; s < segments; ++s) {
        const size_t a = s, b = (s + 1) % n;
        const Vec2 oa = offsetAt(a), ob = offsetAt(b);
        const float len = Vec2::Distance(points[a], points[b]);
        const float u0 = along / textureSize, u1 = (along + len) / textureSize;
        along += len;
        const Vec2 p[4] = {ctx.ToWindow(t.TransformPoint(points[a] - oa)), ctx.ToWindow(t.TransformPoint(points[a] + oa)),
                           ctx.ToWindow(t.TransformPoint(points[b] + ob)), ctx.ToWindow(t.TransformPoint(points[b] - ob))};
        const float vw = width / textureSize;
        const Vec2 uv[4] = {{0, u0}, {vw, u0}, {vw, u1}, {0, u1}};
        PushQuad(v, p, uv, color);
    }
    ctx.renderer.DrawTriangles(Resources::TextureOf(sprite), v.data(), static_cast<int>(v.size()));
}

// ---------------------------------------------------------------- the pass

void WorldRenderer::Render(IRenderer& renderer) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    const auto before = [](const WorldDrawable* a, const WorldDrawable* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->DrawSerial() < b->DrawSerial();
    };
    // The same drawables as last frame are usually still in order (a sortingOrder may have
    // changed): checking costs a walk, sorting anew only when needed. std::sort, not
    // stable_sort: the stable one takes a heap buffer every frame.
    if (sortedAfter != ListChanges()) {
        order.assign(Drawables().begin(), Drawables().end());
        sortedAfter = ListChanges();
        std::sort(order.begin(), order.end(), before);
    } else if (!std::is_sorted(order.begin(), order.end(), before)) {
        std::sort(order.begin(), order.end(), before);
    }
    WorldDrawContext ctx(renderer, *camera);
    for (WorldDrawable* d : order) d->Draw(ctx);
}

// ---------------------------------------------------------------- triangulation

namespace {
// Twice the signed area of the triangle, positive when o, a, b turn counter-clockwise: (0, 0), (1,
// 0), (0, 1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Expects a counter-clockwise triangle; points on an edge count as inside.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

std::vector<int> Triangulate(const std::vector<Vec2>& polygon) {
    std::vector<int> result;
    const int n = static_cast<int>(polygon.size());
    if (n < 3) return result;
    float area = 0.0f;
    // Sums to twice the polygon's signed area, whose sign tells the winding.
    for (int i = 0; i < n; ++i) area += Cross({0, 0}, polygon[static_cast<size_t>(i)], polygon[static_cast<size_t>((i + 1) % n)]);
    std::vector<int> ring(static_cast<size_t>(n));
    // A clockwise outline is walked backwards, so four points give 3, 2, 1, 0. The values still
    // index the caller's polygon.
    for (int i = 0; i < n; ++i) ring[static_cast<size_t>(i)] = area >= 0 ? i : n - 1 - i;  // counter-clockwise
    int guard = 0;
    while (ring.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            const int ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
            const Vec2 a = polygon[static_cast<size_t>(ia)], b = polygon[static_cast<size_t>(ib)], c = polygon[static_cast<size_t>(ic)];
            // A corner on a straight line gives 0 and is passed over too.
            if (Cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (int j : ring)
                if (j != ia && j != ib && j != ic && InTriangle(polygon[static_cast<size_t>(j)], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            result.insert(result.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            // The ring has changed, so the search starts again from its beginning.
            break;
        }
        if (!clipped) break;  // degenerate outline: draw what was found
    }
    // The last three corners form the final triangle. A five-point outline yields two clipped ears
    // plus this one, nine indices in all.
    if (ring.size() == 3) result.insert(result.end(), {ring[0], ring[1], ring[2]});
    return result;
}

}  // namespace arc
