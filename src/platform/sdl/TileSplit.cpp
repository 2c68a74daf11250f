/*
 * Cuts each triangle with a series of half-planes: first the four sides of the view, then the two
 * sides of each texture column, then the two sides of each row within that column. Pieces are
 * fixed-size buffers on the stack that the cuts pass back and forth, and `out` receives the
 * finished triangles. InsideOneTile is the cheap test a caller can make first to skip all this.
 */
#include "platform/sdl/TileSplit.h"

#include <algorithm>
#include <cmath>

namespace arc {

namespace {
// Lets a coordinate such as 1.00003 count as 1 instead of opening another repetition.
constexpr float SLACK = 1e-4f;
constexpr float MAX_PIECES = 65536.0f;  // per triangle; far more than any visible ground needs

// A convex polygon: a triangle after a few half-plane cuts never has more corners than this.
struct Piece {
    // Each cut adds at most one corner to a convex shape. Three corners plus 4 view, 2 column and
    // 2 row cuts make at most 11, so Push has room to spare; more cuts would need this checked
    // again.
    static constexpr int CAPACITY = 16;
    Vertex v[CAPACITY];
    int n = 0;
    void Push(const Vertex& p) {
        if (n < CAPACITY) v[n++] = p;
    }
};

Vertex Mix(const Vertex& a, const Vertex& b, float t) {
    const Color c{mathf::Lerp(a.color.r, b.color.r, t), mathf::Lerp(a.color.g, b.color.g, t),
                  mathf::Lerp(a.color.b, b.color.b, t), mathf::Lerp(a.color.a, b.color.a, t)};
    return Vertex{Vec2::Lerp(a.position, b.position, t), c, Vec2::Lerp(a.uv, b.uv, t)};
}

// Keeps the part where side(vertex) >= 0; `side` is linear in the vertex, so the cut is exact.
template <class Side>
void Cut(const Piece& in, Piece& out, Side side) {
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const Vertex& a = in.v[i];
        const Vertex& b = in.v[(i + 1) % in.n];
        const float sa = side(a), sb = side(b);
        if (sa >= 0.0f) out.Push(a);
        // The edge crosses the line, so the signs differ and the divisor is not 0. With sa = 3 and
        // sb = -1, t is 3 / 4: the new corner lies three quarters of the way from a to b.
        if ((sa >= 0.0f) != (sb >= 0.0f)) out.Push(Mix(a, b, sa / (sa - sb)));
    }
}

// An even number of cuts leaves the result in `p` again.
void ClipToView(Piece& p, const Rect& view) {
    Piece t;
    Cut(p, t, [&](const Vertex& v) { return v.position.x - view.x; });
    Cut(t, p, [&](const Vertex& v) { return view.x + view.width - v.position.x; });
    Cut(p, t, [&](const Vertex& v) { return v.position.y - view.y; });
    Cut(t, p, [&](const Vertex& v) { return view.y + view.height - v.position.y; });
}

// Starts inside out, so the first corner sets both ends; a piece without corners would stay
// infinite.
struct Bounds {
    Vec2 lo{INFINITY, INFINITY};
    Vec2 hi{-INFINITY, -INFINITY};
};

Bounds UvBounds(const Piece& p) {
    Bounds b;
    for (int i = 0; i < p.n; ++i) {
        b.lo = {std::min(b.lo.x, p.v[i].uv.x), std::min(b.lo.y, p.v[i].uv.y)};
        b.hi = {std::max(b.hi.x, p.v[i].uv.x), std::max(b.hi.y, p.v[i].uv.y)};
    }
    return b;
}

// Emits the piece as a fan with its coordinates moved back by the repetition it lies in.
void EmitShifted(const Piece& p, Vec2 tile, std::vector<Vertex>& out) {
    auto shifted = [tile](Vertex v) {
        v.uv = {mathf::Clamp01(v.uv.x - tile.x), mathf::Clamp01(v.uv.y - tile.y)};
        return v;
    };
    // A fan from corner 0 covers the piece because it is convex: 5 corners give 0-1-2, 0-2-3 and
    // 0-3-4.
    for (int i = 1; i + 1 < p.n; ++i) {
        out.push_back(shifted(p.v[0]));
        out.push_back(shifted(p.v[i]));
        out.push_back(shifted(p.v[i + 1]));
    }
}

void SplitTriangle(Piece& tri, const Rect& view, std::vector<Vertex>& out) {
    for (int i = 0; i < tri.n; ++i)
        if (!std::isfinite(tri.v[i].uv.x) || !std::isfinite(tri.v[i].uv.y)) return;
    Bounds b = UvBounds(tri);
    const Vec2 first{std::floor(b.lo.x + SLACK), std::floor(b.lo.y + SLACK)};
    // A triangle within one repetition needs no cutting: u from 3.2 to 3.9 gives first.x = 3 and
    // is shifted to 0.2..0.9.
    if (b.hi.x <= first.x + 1.0f + SLACK && b.hi.y <= first.y + 1.0f + SLACK) return EmitShifted(tri, first, out);
    ClipToView(tri, view);
    if (tri.n < 3) return;
    // Measured again, since clipping may have left far fewer repetitions.
    b = UvBounds(tri);
    const float u0 = std::floor(b.lo.x), v0 = std::floor(b.lo.y);
    // For u from 0.5 to 2.3, u0 is 0 and columns is 3: 0..1, 1..2 and 2..3.
    const float columns = std::ceil(b.hi.x) - u0, rows = std::ceil(b.hi.y) - v0;
    // Far from 0 a float cannot count whole repetitions any more; such data is broken anyway.
    if (columns * rows > MAX_PIECES || std::fabs(u0) > 1e6f || std::fabs(v0) > 1e6f) return EmitShifted(tri, {0, 0}, out);
    Piece strip, tmp, cell;
    for (int column = 0; column < static_cast<int>(columns); ++column) {
        const float u = u0 + static_cast<float>(column);
        Cut(tri, tmp, [u](const Vertex& p) { return p.uv.x - u; });
        Cut(tmp, strip, [u](const Vertex& p) { return u + 1.0f - p.uv.x; });
        if (strip.n < 3) continue;
        for (int row = 0; row < static_cast<int>(rows); ++row) {
            const float v = v0 + static_cast<float>(row);
            Cut(strip, tmp, [v](const Vertex& p) { return p.uv.y - v; });
            Cut(tmp, cell, [v](const Vertex& p) { return v + 1.0f - p.uv.y; });
            if (cell.n >= 3) EmitShifted(cell, {u, v}, out);
        }
    }
}
}  // namespace

bool InsideOneTile(const Vertex* vertices, int count) {
    for (int i = 0; i < count; ++i) {
        const Vec2 uv = vertices[i].uv;
        // Written as a negated "inside" test so that NaN also answers false; SplitTriangle then
        // drops that triangle.
        if (!(uv.x >= -SLACK && uv.x <= 1.0f + SLACK && uv.y >= -SLACK && uv.y <= 1.0f + SLACK)) return false;
    }
    return true;
}

void SplitAtTileEdges(const Vertex* vertices, int count, const Rect& view, std::vector<Vertex>& out) {
    for (int i = 0; i + 2 < count; i += 3) {
        Piece tri;
        for (int k = 0; k < 3; ++k) tri.Push(vertices[i + k]);
        SplitTriangle(tri, view, out);
    }
}

}  // namespace arc
