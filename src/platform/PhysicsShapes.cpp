/*
 * Builds Box2D fixtures from a collider's shape fields. Points go through the object's transform
 * into the body's frame first, so scale and rotation are baked in and the size checks work on
 * final lengths. Boxes and polygons end up as convex pieces, circles and chains as one shape each.
 * A shape that Box2D could not take is logged and left out, so its collider may end up with no
 * fixtures and touch nothing.
 */
#include "platform/PhysicsShapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/WorldDrawing.h"

namespace arc::physics {

namespace {

// Box2D welds points closer than half its slop and asserts on what is left; stay well clear.
constexpr float MIN_POINT_GAP = 2.0f * b2_linearSlop;
constexpr float MIN_PIECE_AREA = 1e-4f;
constexpr size_t MAX_PIECE_POINTS = b2_maxPolygonVertices;

// Twice the signed area of triangle abc: positive when the path a, b, c turns left, negative when
// it turns right, 0 when straight.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Shoelace sum, positive for counter-clockwise outlines. The unit square from (0,0) by way of
// (1,0) sums to 2 and gives 1.
float SignedArea(const std::vector<Vec2>& p) {
    float twice = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

// No corner of a counter-clockwise outline turns right; straight corners are fine (Box2D's hull
// drops them).
bool IsConvexCcw(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-6f) return false;
    return true;
}

// Points on a straight stretch (or repeated) would block the ear clipping and leave slivers.
std::vector<Vec2> WithoutStraightCorners(const std::vector<Vec2>& p) {
    std::vector<Vec2> kept;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        const float turn = Cross(a, b, c);
        // Cross equals both edge lengths times the sine of the turn, so dividing the lengths out
        // makes this a limit on the angle alone, whatever the outline's size.
        if (std::fabs(turn) > 1e-5f * Vec2::Distance(a, b) * Vec2::Distance(b, c)) kept.push_back(b);
    }
    return kept;
}

// Pieces stay lists of indices until the end, so shared edges are matched by exact integers and
// not by comparing floats.
std::vector<Vec2> PointsOf(const std::vector<Vec2>& outline, const std::vector<int>& indices) {
    std::vector<Vec2> points;
    points.reserve(indices.size());
    for (int i : indices) points.push_back(outline[static_cast<size_t>(i)]);
    return points;
}

// Two counter-clockwise pieces that share an edge (u -> v in p, v -> u in q) become one.
bool Join(const std::vector<int>& p, const std::vector<int>& q, std::vector<int>& out) {
    // For p = {0,1,2} and q = {0,2,3} the shared edge is 2 -> 0 in p and 0 -> 2 in q. The first
    // loop writes 0,1,2 and the second adds 3, giving {0,1,2,3}: both sizes together less the two
    // shared corners.
    for (size_t a = 0; a < p.size(); ++a) {
        const int u = p[a], v = p[(a + 1) % p.size()];
        for (size_t b = 0; b < q.size(); ++b) {
            if (q[b] != v || q[(b + 1) % q.size()] != u) continue;
            out.clear();
            for (size_t k = 0; k < p.size(); ++k) out.push_back(p[(a + 1 + k) % p.size()]);  // v .. u
            for (size_t k = 2; k < q.size(); ++k) out.push_back(q[(b + k) % q.size()]);      // past u .. before v
            return true;
        }
    }
    return false;
}

// Greedy Hertel-Mehlhorn: triangles are joined across shared edges while the result stays convex
// and small enough for one Box2D polygon, so a course outline costs a few fixtures, not one per
// triangle.
void JoinNeighbours(const std::vector<Vec2>& outline, std::vector<std::vector<int>>& pieces) {
    std::vector<int> joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            // Join overwrites its output even when the result is then refused, so pieces[i] is
            // replaced only after both the size and the convexity test pass.
            if (!Join(pieces[i], pieces[j], joined) || joined.size() > MAX_PIECE_POINTS) continue;
            if (!IsConvexCcw(PointsOf(outline, joined))) continue;
            pieces[i] = joined;
            pieces.erase(pieces.begin() + static_cast<long>(j));
            j = i;  // the grown piece may now fit with one already passed over
        }
    }
}

std::string Where(const Collider2D& c) { return "collider on '" + c.gameObject().Name() + "': "; }

// The collider's local points, through its object's transform, into the body's present frame.
std::vector<Vec2> InBodyFrame(const Collider2D& c, const b2Body& body, const std::vector<Vec2>& local) {
    // b2MulT applies the inverse of the body's transform: with the body at (10,0) and no rotation,
    // world point (12,1) becomes (2,1). The body must already stand where its object is, which
    // Build sees to by calling Follow first. For the static body at the origin the result is the
    // world position itself.
    const Transform& t = c.transform();
    const b2Transform& frame = body.GetTransform();
    std::vector<Vec2> out;
    out.reserve(local.size());
    for (Vec2 p : local) {
        const Vec2 w = t.TransformPoint(p);
        const b2Vec2 b = b2MulT(frame, b2Vec2(w.x, w.y));
        out.push_back({b.x, b.y});
    }
    return out;
}

bool FitsBox2D(const std::vector<Vec2>& piece) {
    if (piece.size() < 3 || piece.size() > MAX_PIECE_POINTS) return false;
    // All pairs are compared, not just neighbours, because Box2D welds any two close points when
    // it builds the hull.
    for (size_t i = 0; i < piece.size(); ++i)
        for (size_t j = i + 1; j < piece.size(); ++j)
            if (Vec2::Distance(piece[i], piece[j]) < MIN_POINT_GAP) return false;
    return std::fabs(SignedArea(piece)) > MIN_PIECE_AREA;
}

void Attach(b2Body& body, const b2FixtureDef& base, const b2Shape& shape, std::vector<b2Fixture*>& out) {
    // The base definition is shared by all fixtures of a collider, so the shape goes into a copy.
    // CreateFixture clones the shape, which lets callers pass one from their own stack.
    b2FixtureDef def = base;
    def.shape = &shape;
    out.push_back(body.CreateFixture(&def));
}

void AddConvex(const Collider2D& c, const std::vector<Vec2>& piece, b2Body& body, const b2FixtureDef& base,
               std::vector<b2Fixture*>& out) {
    if (!FitsBox2D(piece)) {
        Debug::LogWarning(Where(c) + "a piece without area was left out");
        return;
    }
    b2Vec2 points[b2_maxPolygonVertices];
    for (size_t i = 0; i < piece.size(); ++i) points[i].Set(piece[i].x, piece[i].y);
    b2PolygonShape shape;
    shape.Set(points, static_cast<int32>(piece.size()));
    Attach(body, base, shape, out);
}

void AddBox(const Collider2D& c, b2Body& body, const b2FixtureDef& base, std::vector<b2Fixture*>& out) {
    // The corners are transformed one by one, so a rotated or unevenly scaled box becomes the
    // matching polygon. A box with a zero side fails the checks in AddConvex.
    const Vec2 h = c.size * 0.5f, o = c.offset;
    const std::vector<Vec2> corners{o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
    AddConvex(c, InBodyFrame(c, body, corners), body, base, out);
}

void AddCircle(const Collider2D& c, b2Body& body, const b2FixtureDef& base, std::vector<b2Fixture*>& out) {
    const Vec2 centre = InBodyFrame(c, body, {c.offset}).front();
    // Box2D has no ellipses, so the larger axis decides: radius 0.5 under scale (2,-3) gives 1.5.
    // The body's frame has no scale, so the radius needs no further conversion.
    const Vec2 scale = c.transform().LossyScale();
    const float r = c.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    // Written as a negation so that a NaN radius is refused too.
    if (!(r > MIN_POINT_GAP)) {
        Debug::LogWarning(Where(c) + "a circle without radius was left out");
        return;
    }
    b2CircleShape shape;
    shape.m_p.Set(centre.x, centre.y);
    shape.m_radius = r;
    Attach(body, base, shape, out);
}

void AddPolygon(const Collider2D& c, b2Body& body, const b2FixtureDef& base, std::vector<b2Fixture*>& out) {
    const std::vector<Vec2> outline = InBodyFrame(c, body, c.points);
    if (outline.size() < 3) {
        Debug::LogWarning(Where(c) + "a polygon needs at least 3 points");
        return;
    }
    const std::vector<std::vector<Vec2>> pieces = ConvexPieces(outline);
    float covered = 0.0f;
    for (const std::vector<Vec2>& piece : pieces) {
        covered += SignedArea(piece);
        AddConvex(c, piece, body, base, out);
    }
    // The signed areas of the pieces should add up to the outline's. One percent is allowed for
    // rounding and dropped straight corners: an outline of area 10 covered by 9.8 is reported, one
    // covered by 9.95 is not. Pieces already attached stay in place.
    if (pieces.empty() || covered < 0.99f * std::fabs(SignedArea(outline)))
        Debug::LogWarning(Where(c) + "the outline crosses itself or has no area; only part of it collides");
}

// Chains must not repeat a point (Box2D asserts on edges shorter than its slop).
std::vector<b2Vec2> ChainPoints(const std::vector<Vec2>& points, bool loop) {
    // Each point is measured against the last one kept, not its neighbour in the input, so a run
    // of tiny steps cannot slip through: with steps of 0.4 gaps, the fourth point is the next one
    // kept. For a loop the end is trimmed as well, since the closing edge must also be long
    // enough.
    std::vector<b2Vec2> kept;
    for (Vec2 p : points)
        if (kept.empty() || Vec2::Distance(p, {kept.back().x, kept.back().y}) >= MIN_POINT_GAP) kept.emplace_back(p.x, p.y);
    while (loop && kept.size() > 1 && b2Distance(kept.front(), kept.back()) < MIN_POINT_GAP) kept.pop_back();
    return kept;
}

void AddChain(const Collider2D& c, b2Body& body, const b2FixtureDef& base, std::vector<b2Fixture*>& out) {
    const std::vector<b2Vec2> p = ChainPoints(InBodyFrame(c, body, c.points), c.loop);
    const int32 n = static_cast<int32>(p.size());
    b2ChainShape shape;
    // The counts are taken after close points were dropped, so a chain with enough points in the
    // scene data can still be refused here.
    if (c.loop && n >= 3) {
        shape.CreateLoop(p.data(), n);
    } else if (!c.loop && n >= 2) {
        // Ghost points straight on: the open ends behave like the wall simply stops there.
        shape.CreateChain(p.data(), n, p[0] + (p[0] - p[1]), p[n - 1] + (p[n - 1] - p[n - 2]));
    } else {
        Debug::LogWarning(Where(c) + (c.loop ? "a closed chain needs 3 distinct points" : "a chain needs 2 distinct points"));
        return;
    }
    Attach(body, base, shape, out);
}

}  // namespace

// Returns an empty list when fewer than 3 real corners remain or no triangles come back;
// AddPolygon reports that case.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline) {
    std::vector<Vec2> ccw = WithoutStraightCorners(outline);
    if (ccw.size() < 3) return {};
    // Points given clockwise, or mirrored by a negative scale, come out with negative area. The
    // convexity test and Join both rely on counter-clockwise order.
    if (SignedArea(ccw) < 0.0f) std::reverse(ccw.begin(), ccw.end());
    // A convex outline that fits one polygon skips triangulation; a convex one with more corners
    // than Box2D allows is still split.
    if (ccw.size() <= MAX_PIECE_POINTS && IsConvexCcw(ccw)) return {ccw};
    const std::vector<int> triangles = Triangulate(ccw);
    std::vector<std::vector<int>> pieces;
    // Adding to i, not subtracting from the unsigned size, keeps an empty triangle list from
    // wrapping round.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        pieces.push_back({triangles[i], triangles[i + 1], triangles[i + 2]});
    JoinNeighbours(ccw, pieces);
    std::vector<std::vector<Vec2>> result;
    result.reserve(pieces.size());
    for (const std::vector<int>& piece : pieces) result.push_back(PointsOf(ccw, piece));
    return result;
}

void AddColliderFixtures(const Collider2D& collider, b2Body& body, const b2FixtureDef& base,
                         std::vector<b2Fixture*>& out) {
    // Fixtures are appended to out, the list Unbuild later destroys them from, so a new shape must
    // record its fixtures there as well.
    switch (collider.shape) {
        case Collider2D::Shape::Box: AddBox(collider, body, base, out); break;
        case Collider2D::Shape::Circle: AddCircle(collider, body, base, out); break;
        case Collider2D::Shape::Polygon: AddPolygon(collider, body, base, out); break;
        case Collider2D::Shape::Chain: AddChain(collider, body, base, out); break;
    }
}

}  // namespace arc::physics
