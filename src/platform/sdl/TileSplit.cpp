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
    if (b.hi.x <= first.x + 1.0f + SLACK && b.hi.y <= first.y + 1.0f + SLACK) return EmitShifted(tri, first, out);
    ClipToView(tri, view);
    if (tri.n < 3) return;
    b = UvBounds(tri);
    const float u0 = std::floor(b.lo.x), v0 = std::floor(b.lo.y);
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
// Where u (or v) = a + b * x crosses each whole number across [from, to], with the piece of
// the texture between two crossings: the cut positions ascending and, for each span, the
// coordinates at its two ends moved into 0..1. False when there would be absurdly many spans.
struct Spans {
    std::vector<float> cuts;         // n + 1 positions
    std::vector<Vec2> coordinates;   // n spans: coordinate at the lower and the upper cut
};
bool CutAtWholeNumbers(double a, double b, float from, float to, Spans& spans) {
    const double c0 = a + b * from, c1 = a + b * to;
    const double lo = std::floor(std::min(c0, c1)), hi = std::ceil(std::max(c0, c1));
    if (!(hi - lo <= 4096.0)) return false;
    spans.cuts.assign(1, from);
    for (double k = lo + 1.0; k < hi; k += 1.0) {
        const float x = static_cast<float>((k - a) / b);
        if (x > from && x < to) spans.cuts.push_back(x);
    }
    spans.cuts.push_back(to);
    std::sort(spans.cuts.begin(), spans.cuts.end());
    spans.coordinates.clear();
    for (size_t i = 0; i + 1 < spans.cuts.size(); ++i) {
        const double x0 = spans.cuts[i], x1 = spans.cuts[i + 1];
        const double tile = std::floor(a + b * (x0 + x1) * 0.5);
        spans.coordinates.push_back({mathf::Clamp01(static_cast<float>(a + b * x0 - tile)),
                                     mathf::Clamp01(static_cast<float>(a + b * x1 - tile))});
    }
    return true;
}

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

double AreaInside(const Vertex* vertices, int count, const Rect& view) {
    // In doubles: a ground polygon reaches far beyond the window, where floats lose pixels.
    struct Point { double x, y; };
    const double edges[4] = {view.x, view.x + static_cast<double>(view.width), view.y, view.y + static_cast<double>(view.height)};
    double area = 0.0;
    for (int i = 0; i + 2 < count; i += 3) {
        Point poly[16], cut[16];
        int n = 3;
        for (int k = 0; k < 3; ++k) poly[k] = {vertices[i + k].position.x, vertices[i + k].position.y};
        for (int e = 0; e < 4 && n >= 3; ++e) {
            // Edge e keeps x >= left, x <= right, y >= top, y <= bottom in turn.
            const auto side = [&](const Point& p) {
                const double along = e < 2 ? p.x : p.y;
                return e % 2 == 0 ? along - edges[e] : edges[e] - along;
            };
            int m = 0;
            for (int k = 0; k < n; ++k) {
                const Point a = poly[k], b = poly[(k + 1) % n];
                const double sa = side(a), sb = side(b);
                if (sa >= 0.0) cut[m++] = a;
                if ((sa >= 0.0) != (sb >= 0.0)) {
                    const double t = sa / (sa - sb);
                    cut[m++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                }
            }
            n = m;
            std::copy(cut, cut + m, poly);
        }
        double twice = 0.0;
        for (int k = 0; k < n; ++k) twice += poly[k].x * poly[(k + 1) % n].y - poly[(k + 1) % n].x * poly[k].y;
        area += std::fabs(twice) * 0.5;
    }
    return area;
}

bool TileGridOver(const Vertex* vertices, int count, const Rect& view, std::vector<Vertex>& out) {
    // The mapping from window position to texture coordinates, solved on the largest triangle.
    int best = -1;
    double bestArea = 0.0;
    for (int i = 0; i + 2 < count; i += 3) {
        const Vec2 a = vertices[i].position, b = vertices[i + 1].position, c = vertices[i + 2].position;
        const double area = std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                                      (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y));
        if (area > bestArea) bestArea = area, best = i;
    }
    if (best < 0 || bestArea < 1.0) return false;
    const Vertex &p0 = vertices[best], &p1 = vertices[best + 1], &p2 = vertices[best + 2];
    const double dx1 = p1.position.x - p0.position.x, dy1 = p1.position.y - p0.position.y;
    const double dx2 = p2.position.x - p0.position.x, dy2 = p2.position.y - p0.position.y;
    const double det = dx1 * dy2 - dx2 * dy1;
    auto solve = [&](double c0, double c1, double c2, double& perX, double& perY) {
        perX = ((c1 - c0) * dy2 - (c2 - c0) * dy1) / det;
        perY = ((c2 - c0) * dx1 - (c1 - c0) * dx2) / det;
    };
    double ux, uy, vx, vy;
    solve(p0.uv.x, p1.uv.x, p2.uv.x, ux, uy);
    solve(p0.uv.y, p1.uv.y, p2.uv.y, vx, vy);
    // Turned by less than a hundredth of a texel across the view counts as straight.
    if (!(std::fabs(uy) * view.height < 1e-2 && std::fabs(vx) * view.width < 1e-2 && ux != 0.0 && vy != 0.0)) return false;
    const double u0 = p0.uv.x - ux * p0.position.x - uy * p0.position.y;
    const double v0 = p0.uv.y - vx * p0.position.x - vy * p0.position.y;
    // Each triangle may lie its repetitions whole numbers away from the others (a tiled sprite
    // is one quad per repetition, each running 0..1): the same picture on a repeating texture.
    for (int i = 0; i + 2 < count; i += 3) {
        double offsetU = 0.0, offsetV = 0.0;
        for (int k = 0; k < 3; ++k) {
            const Vertex& q = vertices[i + k];
            if (!SameColor(q.color, p0.color)) return false;
            const double du = q.uv.x - (u0 + ux * q.position.x + uy * q.position.y);
            const double dv = q.uv.y - (v0 + vx * q.position.x + vy * q.position.y);
            if (k == 0) offsetU = std::round(du), offsetV = std::round(dv);
            if (std::fabs(du - offsetU) > 1e-3 || std::fabs(dv - offsetV) > 1e-3) return false;
        }
    }
    Spans columns, rows;
    const double midY = view.y + view.height * 0.5, midX = view.x + view.width * 0.5;
    if (!CutAtWholeNumbers(u0 + uy * midY, ux, view.x, view.x + view.width, columns) ||
        !CutAtWholeNumbers(v0 + vx * midX, vy, view.y, view.y + view.height, rows) ||
        (columns.coordinates.size() * rows.coordinates.size()) > static_cast<size_t>(MAX_PIECES))
        return false;
    for (size_t r = 0; r < rows.coordinates.size(); ++r) {
        const float y0 = rows.cuts[r], y1 = rows.cuts[r + 1];
        const float t0 = rows.coordinates[r].x, t1 = rows.coordinates[r].y;
        for (size_t c = 0; c < columns.coordinates.size(); ++c) {
            const float x0 = columns.cuts[c], x1 = columns.cuts[c + 1];
            const float s0 = columns.coordinates[c].x, s1 = columns.coordinates[c].y;
            const Vertex tl{{x0, y0}, p0.color, {s0, t0}}, tr{{x1, y0}, p0.color, {s1, t0}};
            const Vertex br{{x1, y1}, p0.color, {s1, t1}}, bl{{x0, y1}, p0.color, {s0, t1}};
            out.insert(out.end(), {tl, tr, br, tl, br, bl});
        }
    }
    return true;
}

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
