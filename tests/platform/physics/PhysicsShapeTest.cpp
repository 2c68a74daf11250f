/*
 * Finds out where a collider really is by putting a small moving circle on chosen points and
 * reading the contact log. Hits does the probing for all the tests; a table pairs points with the
 * expected answer for a turned box, chains and an L. The other tests use it to show that Refresh
 * takes up changed fields and that unusable shapes leave nothing to touch.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsKit.h"
#include "platform/Log.h"

namespace arc {
namespace {

// A tiny moving probe is put on a point; the shape is hit when the probe reports touching it.
class PhysicsShapeTest : public ::testing::Test, public test::Course {
protected:
    // Created in SetUp and owned by the world, not by the fixture.
    GameObject* probe = nullptr;

    void SetUp() override {
        probe = Add("Probe", {1000, 1000}, [](Collider2D& c) {
            c.shape = Collider2D::Shape::Circle;
            c.radius = 0.05f;
        });
        // The targets are static, so the probe needs a body for a touch to be reported at all.
        probe->AddComponent<Rigidbody2D>();
    }
    // A lasting touch is reported only when it begins, so the probe first spends a step far away
    // and the log is cleared. The match is on the whole line: touching another object does not
    // count, nor would a trigger event.
    bool Hits(const std::string& target, Vec2 at) {
        Place(probe, {1000, 1000});
        Step();
        log.clear();
        Place(probe, at);
        Step();
        return std::find(log.begin(), log.end(), "Probe contact " + target + " (own Probe)") != log.end();
    }
};

struct Probe {
    const char* where;
    const char* target;
    Vec2 at;
    bool hit;
};

// Along and across the long axis of the box at (10, 0), turned by 45 degrees.
Vec2 OnBox(float along, float across) {
    // Both the cosine and the sine of 45 degrees. OnBox(2.7, 0) gives about (11.91, 1.91).
    const float c = 0.70710678f;
    return Vec2{10, 0} + Vec2{c, c} * along + Vec2{-c, c} * across;
}

// The box is 0.5 to either side of its axis. Misses leave room for the probe's radius of 0.05: at
// 0.7 across, it still ends at 0.65.
const Probe PROBES[] = {
    {"box, far end of its long axis", "Box", OnBox(2.7f, 0), true},
    {"box, near end (offset moves it)", "Box", OnBox(-0.8f, 0.3f), true},
    {"box, before its near end", "Box", OnBox(-1.3f, 0), false},
    {"box, beyond its far end", "Box", OnBox(3.3f, 0), false},
    {"box, beside it", "Box", OnBox(1, 0.7f), false},
    {"box, where it would be unturned", "Box", {12.5f, 0}, false},
    {"open chain, first wall", "Wall", {22, 0}, true},
    {"open chain, second wall", "Wall", {25, 2}, true},
    {"open chain, in its corner", "Wall", {22, 2}, false},
    {"open chain, where a closing wall would be", "Wall", {22.5f, 2.5f}, false},
    {"closed chain, its closing wall", "Ring", {40, 2}, true},
    {"closed chain, inside (a wall, not an area)", "Ring", {42, 2}, false},
    {"L, bottom arm", "L", {63, 0.5f}, true},
    {"L, upright arm", "L", {60.5f, 3}, true},
    {"L, the corner of both arms", "L", {60.5f, 0.5f}, true},
    {"L, the notch", "L", {62.5f, 2.5f}, false},
    {"L, the notch near its inner corner", "L", {61.3f, 1.3f}, false},
};

TEST_F(PhysicsShapeTest, ShapesAreHitWhereTheyAreAndNowhereElse) {
    Add("Box", {10, 0}, [](Collider2D& c) {
        c.size = {2, 1};
        c.offset = {0.5f, 0};  // scaled with the object: the box spans -1..3 along its axis
    });
    GameObject* box = t.world().Find("Box");
    box->transform().SetLocalScale({2, 1, 1});
    box->transform().SetRotation(45);
    // Scale and rotation were set after Add had refreshed the collider, so it is built again.
    // Width 2 times 2 is 4, and offset 0.5 times 2 is 1, hence -1 to 3.
    box->GetComponent<Collider2D>()->Refresh();
    Add("Wall", {20, 0}, [](Collider2D& c) {
        c.shape = Collider2D::Shape::Chain;
        c.loop = false;
        c.points = {{0, 0}, {5, 0}, {5, 5}};
    });
    // Here loop keeps its default, and the probe at (40, 2) expects the closing wall from it.
    Add("Ring", {40, 0}, [](Collider2D& c) {
        c.shape = Collider2D::Shape::Chain;
        c.points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    });
    Add("L", {60, 0}, [](Collider2D& c) {
        c.shape = Collider2D::Shape::Polygon;
        c.points = {{0, 0}, {0, 4}, {1, 4}, {1, 1}, {4, 1}, {4, 0}};  // clockwise on purpose
    });
    for (const Probe& p : PROBES) EXPECT_EQ(Hits(p.target, p.at), p.hit) << p.where;
}

TEST_F(PhysicsShapeTest, RefreshRebuildsAColliderFromItsChangedFields) {
    Collider2D* c = AddBox("Box", {0, 0}, {1, 1})->GetComponent<Collider2D>();
    EXPECT_FALSE(Hits("Box", {1.5f, 0}));
    // The right side moves from 0.5 to 2, past the probe at 1.5.
    c->size = {4, 1};
    c->Refresh();
    EXPECT_TRUE(Hits("Box", {1.5f, 0}));
}

struct BadShape {
    const char* what;
    Collider2D::Shape shape;
    std::vector<Vec2> points;
    Vec2 size;
    float radius;
};

// Each row spoils only what its own shape uses; the other fields hold usable values.
const BadShape BAD_SHAPES[] = {
    {"a box without width", Collider2D::Shape::Box, {}, {0, 1}, 0.5f},
    {"a circle without radius", Collider2D::Shape::Circle, {}, {1, 1}, 0},
    {"a polygon of two points", Collider2D::Shape::Polygon, {{0, 0}, {1, 0}}, {1, 1}, 0.5f},
    {"a polygon on a line", Collider2D::Shape::Polygon, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {1, 1}, 0.5f},
    {"a chain of one repeated point", Collider2D::Shape::Chain, {{1, 1}, {1, 1}, {1, 1.001f}}, {1, 1}, 0.5f},
};

TEST_F(PhysicsShapeTest, ShapesBox2DCannotHoldAreLeftOutWithAWarning) {
    int warnings = 0;
    Debug::SetSink([&warnings](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    for (const BadShape& bad : BAD_SHAPES) {
        warnings = 0;
        Add(bad.what, {0, 0}, [&bad](Collider2D& c) {
            c.shape = bad.shape;
            c.points = bad.points;
            c.size = bad.size;
            c.radius = bad.radius;
        });
        // At least one, because the number of warnings per bad shape is not fixed here.
        EXPECT_GE(warnings, 1) << bad.what;
        EXPECT_FALSE(Hits(bad.what, {0, 0})) << bad.what;
    }
    // The sink refers to the local counter, so it must be removed before the test returns.
    Debug::SetSink({});
}

}  // namespace
}  // namespace arc
