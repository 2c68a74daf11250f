/*
 * Turns a loaded course into distance maps that tell how far free ground is from the finish line
 * and from each flag. Guide::Build gathers the crash colliders as world-space shapes, marks the
 * grid cells too close to them in `solid`, and then runs Flood once for the goal and once per
 * flag. Each result is a Field with its own copy of the grid's geometry, so At and MinNear work
 * without the Guide. Solid and CrossesForwards read what Build stored, so a successful Build has
 * to come first.
 */
#include "Guide.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "race/CrashCollider.h"

namespace arc::solver {

namespace {
// Half the car's width and a little more: the car's centre keeps this far from a solid.
constexpr float CLEARANCE = 0.4f;
constexpr int MAX_CELLS_PER_SIDE = 480;

struct Shape {
    enum class Kind { Polygon, Chain, Circle } kind = Kind::Polygon;
    std::vector<Vec2> points;  // world
    bool loop = true;
    Vec2 centre;
    float radius = 0.0f;
    Vec2 lo, hi;  // bounds
};

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = Vec2::Dot(ab, ab);
    float t = len2 > 0.0f ? Vec2::Dot(p - a, ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return Vec2::Distance(p, a + ab * t);
}

bool InsidePolygon(Vec2 p, const std::vector<Vec2>& poly) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // Each edge crossed by a ray from p towards larger x flips the answer. The first test
        // passes only edges whose ends lie on different sides of p.y, so horizontal edges never
        // reach the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Gives 0 inside a circle or polygon, while a chain is only its line and has no inside, even when
// it loops. Ground enclosed by a looped wall therefore stays free.
float ShapeDistance(const Shape& s, Vec2 p) {
    if (s.kind == Shape::Kind::Circle) return std::max(0.0f, Vec2::Distance(p, s.centre) - s.radius);
    if (s.kind == Shape::Kind::Polygon && InsidePolygon(p, s.points)) return 0.0f;
    float best = 1e9f;
    const size_t n = s.points.size();
    const size_t segments = s.kind == Shape::Kind::Polygon || s.loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) best = std::min(best, SegmentDistance(p, s.points[i], s.points[(i + 1) % n]));
    return best;
}

bool IsOnMovingBody(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o->GetComponent<Rigidbody2D>()) return true;
    return false;
}

Shape ShapeOf(const Collider2D& c) {
    const Transform& t = c.transform();
    Shape s;
    auto box = [&](Vec2 offset, Vec2 size) {
        const Vec2 h = size * 0.5f;
        // The corners go round the box in order, because neighbouring points become the edges that
        // ShapeDistance measures.
        for (const Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
            s.points.push_back(t.TransformPoint(offset + corner));
    };
    switch (c.shape) {
        case Collider2D::Shape::Box: box(c.offset, c.size); break;
        case Collider2D::Shape::Circle: {
            s.kind = Shape::Kind::Circle;
            s.centre = t.TransformPoint(c.offset);
            const Vec2 scale = t.LossyScale();
            // The larger axis scale is used, so an uneven scale errs towards too much solid.
            // Scales of 2 and -3 on a radius of 0.5 give 1.5; fabs keeps a mirrored object from a
            // negative radius.
            s.radius = c.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            break;
        }
        case Collider2D::Shape::Polygon:
        case Collider2D::Shape::Chain:
            s.kind = c.shape == Collider2D::Shape::Polygon ? Shape::Kind::Polygon : Shape::Kind::Chain;
            s.loop = c.loop;
            for (const Vec2 p : c.points) s.points.push_back(t.TransformPoint(p));
            break;
    }
    if (s.kind == Shape::Kind::Circle) {
        s.lo = s.centre - Vec2{s.radius, s.radius};
        s.hi = s.centre + Vec2{s.radius, s.radius};
    } else if (!s.points.empty()) {
        s.lo = s.hi = s.points[0];
        for (const Vec2 p : s.points) {
            s.lo = {std::min(s.lo.x, p.x), std::min(s.lo.y, p.y)};
            s.hi = {std::max(s.hi.x, p.x), std::max(s.hi.y, p.y)};
        }
    }
    return s;
}
}  // namespace

// Blends the cell centres around p, leaving out those off the grid or unreachable and dividing by
// the weight that is left. With fx = 3.25 and fy = 2, column 3 weighs 0.75 and column 4 weighs
// 0.25; if the first holds 4.0 and the second is unreachable, the answer is 3.0 / 0.75 = 4.0.
float Field::At(Vec2 p) const {
    const float fx = (p.x - origin.x) / cell, fy = (p.y - origin.y) / cell;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float sum = 0.0f, weight = 0.0f, nearest = UNREACHABLE;
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx) {
            const int x = x0 + dx, y = y0 + dy;
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            const float v = cells[static_cast<size_t>(y * width + x)];
            if (v >= UNREACHABLE) continue;
            const float w = (dx ? fx - x0 : 1.0f - (fx - x0)) * (dy ? fy - y0 : 1.0f - (fy - y0));
            sum += v * w;
            weight += w;
            nearest = std::min(nearest, v);
        }
    // Avoids dividing by almost nothing when the usable cells have next to no weight. With no
    // usable cell at all, nearest is still UNREACHABLE.
    if (weight <= 1e-4f) return nearest;
    return sum / weight;
}

// Scans a square of cells and keeps those whose centres lie in the circle. The reach is rounded up
// so that none is missed: radius 0.6 with cells of 0.25 is 2.4 cells, so 3 are scanned each way.
float Field::MinNear(Vec2 p, float radius) const {
    const int reach = static_cast<int>(std::ceil(radius / cell));
    const int cx = static_cast<int>(std::lround((p.x - origin.x) / cell));
    const int cy = static_cast<int>(std::lround((p.y - origin.y) / cell));
    float best = UNREACHABLE;
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            if (Vec2::Distance({origin.x + x * cell, origin.y + y * cell}, p) > radius) continue;
            best = std::min(best, cells[static_cast<size_t>(y * width + x)]);
        }
    return best;
}

bool Guide::Solid(Vec2 p) const {
    const int x = static_cast<int>(std::lround((p.x - grid.origin.x) / grid.cell));
    const int y = static_cast<int>(std::lround((p.y - grid.origin.y) / grid.cell));
    if (x < 0 || y < 0 || x >= grid.width || y >= grid.height) return true;
    return solid[static_cast<size_t>(grid.Index(x, y))] != 0;
}

// The order matters: the shapes set the grid's extent, the grid gives the solid cells and the
// line's cells, and the floods need both. Without a finish line it returns before the grid and the
// fields are touched.
bool Guide::Build(World& world, const std::string& finishLineName, const std::vector<Vec2>& flags,
                  const std::vector<float>& radii, Vec2 carStart, std::string& error) {
    std::vector<Shape> solids;
    const Collider2D* finish = nullptr;
    world.ForEachLiveComponent([&](Component& component) {
        auto* c = dynamic_cast<Collider2D*>(&component);
        if (!c || !c->IsActiveAndEnabled()) return;
        if (c->isTrigger) {
            if (c->gameObject().Name() == finishLineName) finish = c;
            return;
        }
        // The grid is a single snapshot, so an obstacle that moves would leave its starting place
        // blocked for good; such bodies are left out.
        if (!c->GetComponent<CrashCollider>() || IsOnMovingBody(c->gameObject())) return;
        Shape s = ShapeOf(*c);
        if (s.kind != Shape::Kind::Circle && s.points.size() < 2) return;
        solids.push_back(std::move(s));
    });
    shapes = static_cast<int>(solids.size());
    if (!finish) {
        error = "the course has no active finish line '" + finishLineName + "'";
        return false;
    }

    // The grid covers the car's start, the flags and the solids (the world's wall, when it has one).
    Vec2 lo = carStart, hi = carStart;
    auto grow = [&](Vec2 a, Vec2 b) {
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
    };
    for (const Shape& s : solids) grow(s.lo, s.hi);
    for (const Vec2 f : flags) grow(f, f);
    const Shape line = ShapeOf(*finish);
    grow(line.lo, line.hi);
    lo = lo - Vec2{2.0f, 2.0f};
    hi = hi + Vec2{2.0f, 2.0f};
    // The longer side decides: 60 units would need only 0.125, so the floor of 0.25 holds, while
    // 240 units give cells of 0.5.
    grid.cell = std::max(0.25f, std::max(hi.x - lo.x, hi.y - lo.y) / MAX_CELLS_PER_SIDE);
    grid.origin = lo;
    grid.width = static_cast<int>(std::ceil((hi.x - lo.x) / grid.cell)) + 1;
    grid.height = static_cast<int>(std::ceil((hi.y - lo.y) / grid.cell)) + 1;
    const size_t count = static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height);
    solid.assign(count, 0);
    for (const Shape& s : solids) {
        const int x0 = std::max(0, static_cast<int>(std::floor((s.lo.x - CLEARANCE - lo.x) / grid.cell)));
        const int y0 = std::max(0, static_cast<int>(std::floor((s.lo.y - CLEARANCE - lo.y) / grid.cell)));
        const int x1 = std::min(grid.width - 1, static_cast<int>(std::ceil((s.hi.x + CLEARANCE - lo.x) / grid.cell)));
        const int y1 = std::min(grid.height - 1, static_cast<int>(std::ceil((s.hi.y + CLEARANCE - lo.y) / grid.cell)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                uint8_t& cell = solid[static_cast<size_t>(grid.Index(x, y))];
                if (!cell && ShapeDistance(s, grid.Centre(x, y)) < CLEARANCE) cell = 1;
            }
    }

    // The finish line: its cells (grown by the clearance), and its approach side.
    const Transform& ft = finish->transform();
    const float phi = ft.Rotation() * DEG_TO_RAD;
    // The line's local up axis in the world: rotation 0 gives (0, 1) and 90 degrees gives (-1, 0).
    const Vec2 through{-std::sin(phi), std::cos(phi)};
    lineCentre = ft.TransformPoint(finish->offset);
    lineThrough = through;
    std::vector<int> lineCells;
    std::vector<uint8_t> behind(count, 0), onLine(count, 0);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            const size_t i = static_cast<size_t>(grid.Index(x, y));
            const Vec2 p = grid.Centre(x, y);
            behind[i] = Vec2::Dot(p - lineCentre, through) < 0.0f;
            // Cells near the line all go into onLine, but only free ones become seeds, because
            // Flood does not test its seeds against the blocked cells.
            if (ShapeDistance(line, p) < CLEARANCE) {
                onLine[i] = 1;
                if (!solid[i]) lineCells.push_back(static_cast<int>(i));
            }
        }
    // The goal field: from the line's cells only backwards into its approach side, then anywhere.
    goal = Flood(solid, lineCells, behind);
    // The flag fields: the finish line is a wall.
    std::vector<uint8_t> blocked = solid;
    for (size_t i = 0; i < count; ++i)
        if (onLine[i]) blocked[i] = 1;
    flagFields.clear();
    for (size_t k = 0; k < flags.size(); ++k) {
        const Vec2 f = flags[k];
        std::vector<int> seeds;
        // At least two cells wide, so that a small flag on a coarse grid still covers some cell
        // centres. With cells of 0.5, a radius of 0.3 becomes 1.0.
        const float radius = std::max(2.0f * grid.cell, k < radii.size() ? radii[k] : 0.5f);
        const int reach = static_cast<int>(std::ceil(radius / grid.cell));
        const int fx = static_cast<int>(std::lround((f.x - lo.x) / grid.cell));
        const int fy = static_cast<int>(std::lround((f.y - lo.y) / grid.cell));
        for (int y = fy - reach; y <= fy + reach; ++y)
            for (int x = fx - reach; x <= fx + reach; ++x)
                if (x >= 0 && y >= 0 && x < grid.width && y < grid.height && !blocked[static_cast<size_t>(grid.Index(x, y))] &&
                    Vec2::Distance(grid.Centre(x, y), f) <= radius)
                    seeds.push_back(grid.Index(x, y));
        // Pushed even when no seed was free, so field k still belongs to flag k; such a field is
        // UNREACHABLE throughout. The empty last argument lifts the limit on the first step.
        flagFields.push_back(Flood(blocked, seeds, std::vector<uint8_t>()));
    }
    return true;
}

// Both tests are strict. For a line at the origin with rotation 0, position (0, -1) and forward
// (0, 1) give -1 and 1, so the car crosses; position (0, 1) fails the first test.
bool Guide::CrossesForwards(Vec2 position, Vec2 forward) const {
    return Vec2::Dot(position - lineCentre, lineThrough) < 0.0f && Vec2::Dot(forward, lineThrough) > 0.0f;
}

// Dijkstra over the 8-neighbour grid. With `firstStepInto` given, the seeds expand only into the
// cells it marks (the approach side of the finish line); later cells expand anywhere free.
Field Guide::Flood(const std::vector<uint8_t>& blocked, const std::vector<int>& seeds,
                   const std::vector<uint8_t>& firstStepInto) const {
    Field f;
    f.width = grid.width;
    f.height = grid.height;
    f.origin = grid.origin;
    f.cell = grid.cell;
    f.cells.assign(blocked.size(), Field::UNREACHABLE);
    std::vector<uint8_t> isSeed(blocked.size(), 0);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    for (const int s : seeds) {
        f.cells[static_cast<size_t>(s)] = 0.0f;
        isSeed[static_cast<size_t>(s)] = 1;
        open.push({0.0f, s});
    }
    const float diagonal = grid.cell * 1.41421356f;
    while (!open.empty()) {
        const auto [d, i] = open.top();
        open.pop();
        // A cell is pushed again each time its distance drops, and the older entries stay in the
        // queue. An entry at 1.5 for a cell since lowered to 1.25 is stale and is skipped here.
        if (d > f.cells[static_cast<size_t>(i)]) continue;
        const int x = i % grid.width, y = i / grid.width;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= grid.width || ny >= grid.height) continue;
                const size_t n = static_cast<size_t>(grid.Index(nx, ny));
                if (blocked[n] || isSeed[n]) continue;
                // For the goal this stops the flood from leaving the line on its far side. Cells
                // just past the line then get their distance the long way round, or stay
                // UNREACHABLE if there is no such way.
                if (isSeed[static_cast<size_t>(i)] && !firstStepInto.empty() && !firstStepInto[n]) continue;
                const float nd = d + (dx && dy ? diagonal : grid.cell);
                if (nd < f.cells[n]) {
                    f.cells[n] = nd;
                    open.push({nd, static_cast<int>(n)});
                }
            }
    }
    return f;
}

}  // namespace arc::solver
