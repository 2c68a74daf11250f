/*
 * Runs small worlds step by step and compares what the listeners wrote with the exact list
 * expected, so order, repeats and extra events all count. The usual test builds a course of named
 * objects, drives or places the car, lets frames run and reads the shared log. The dispatch test
 * instead calls Step and DispatchEvents itself, to change the world between the two. The last test
 * gets its objects from scene text rather than from the course helpers.
 */
#include <gtest/gtest.h>

#include "PhysicsKit.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneLibrary.h"

namespace arc {
namespace {

using Log = std::vector<std::string>;

class PhysicsEventTest : public ::testing::Test, public test::Course {};

TEST_F(PhysicsEventTest, ACarDrivenThroughAGateIntoAWallHearsEachOnceAndSoDoTheyFirstTheCar) {
    GameObject* car = AddCar({0, 0});
    car->AddComponent<test::Driver>()->velocity = {5, 0};
    // The car is 1 wide, so it meets the gate's near face (2.75) at x = 2.25 and the wall's (7.5)
    // at x = 7.
    AddBox("Gate", {3, 0}, {0.5f, 4}, true);
    AddBox("Wall", {8, 0}, {1, 4});
    t.Frames(120);  // two seconds: the car ends at x = 10, past the wall (it is never pushed)

    EXPECT_NEAR(car->transform().Position().x, 10.0f, 1e-3f);
    EXPECT_EQ(log, (Log{"Car trigger Gate", "Gate trigger Car", "Car contact Wall (own Car)", "Wall contact Car (own Wall)"}));
}

TEST_F(PhysicsEventTest, StayingInASensorReportsOnceAndComingBackReportsAgain) {
    GameObject* car = AddCar({-5, 0});
    AddBox("Gate", {0, 0}, {1, 4}, true);
    // The gate spans -0.5 to 0.5, so the car overlaps it at 0 and 0.2 and is clear of it at -5.
    // Six steps make two touches, three and two steps long.
    for (float x : {0.0f, 0.0f, 0.0f, -5.0f, 0.2f, 0.2f}) {
        Place(car, {x, 0});
        Step();
    }
    EXPECT_EQ(log, (Log{"Car trigger Gate", "Gate trigger Car", "Car trigger Gate", "Gate trigger Car"}));
}

TEST_F(PhysicsEventTest, ATouchOfManyPiecesBeginsOnceForASplitPolygonAndAChain) {
    GameObject* car = AddCar({-2, 0.5f}, 0.5f);
    car->AddComponent<test::Driver>()->velocity = {5, 0};
    Add("L", {0, 0}, [](Collider2D& c) {
        c.shape = Collider2D::Shape::Polygon;
        c.points = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    });
    // With half a side of 0.25 at height 0.5, the car is on the first edge while its centre goes
    // from x = 6 to 7 and on the second from 7 to 8. The touch passes from edge to edge, yet only
    // one contact may begin.
    Add("Zigzag", {6, 0}, [](Collider2D& c) {
        c.shape = Collider2D::Shape::Chain;
        c.loop = false;
        c.points = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
    });
    t.Frames(168);  // x from -2 to 12 along y = 0.5, across both pieces of the L and every edge
    EXPECT_EQ(log, (Log{"Car contact L (own Car)", "L contact Car (own L)", "Car contact Zigzag (own Car)",
                        "Zigzag contact Car (own Zigzag)"}));
}

TEST_F(PhysicsEventTest, AChildColliderTurnsWithItsBodyAndReportsToItsObjectAndTheBodys) {
    GameObject* car = AddCar({0, 0});
    Add("Nose", {0, 1}, [](Collider2D& c) {
        c.shape = Collider2D::Shape::Circle;
        c.radius = 0.25f;
    }, car);
    // The wall's near face is at x = -1.15. Turning by 90 degrees takes the nose from (0, 1) to
    // (-1, 0), where its radius reaches -1.25; the car's own square still ends at -0.5.
    AddBox("Wall", {-1.4f, 0}, {0.5f, 4});  // reached only by the nose, once the car faces left
    Step();
    EXPECT_TRUE(log.empty());

    car->transform().SetRotation(90);
    Step();
    // The nose has no body of its own, so the car hears the touch too, with the nose as own
    // collider. The wall is told of the nose, not of the car.
    EXPECT_EQ(log, (Log{"Nose contact Wall (own Nose)", "Car contact Wall (own Nose)", "Wall contact Nose (own Wall)"}));
}

TEST_F(PhysicsEventTest, ACarWithoutALiveBodyIsAStaticShapeAndHearsNothing) {
    GameObject* car = AddCar({0, 0});
    AddBox("Gate", {0, 0}, {1, 4}, true);
    // Without the body both shapes are static, and two static shapes do not touch, however long
    // they overlap.
    car->GetComponent<Rigidbody2D>()->SetEnabled(false);
    Step(3);
    EXPECT_TRUE(log.empty());

    car->GetComponent<Rigidbody2D>()->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (Log{"Car trigger Gate", "Gate trigger Car"}));
}

TEST_F(PhysicsEventTest, NoStepsRunAtTimeScaleZeroSoNothingIsReported) {
    AddCar({0, 0});
    AddBox("Gate", {0, 0}, {1, 4}, true);
    Time::SetTimeScale(0);
    t.Frames(30);
    EXPECT_TRUE(log.empty());

    // The scale is a static setting, and Step needs it back at 1 for its frame to owe a fixed
    // step.
    Time::SetTimeScale(1);
    Step();
    EXPECT_EQ(log, (Log{"Car trigger Gate", "Gate trigger Car"}));
}

TEST_F(PhysicsEventTest, ColliderCountFollowsEnablingDeactivatingAndDestroying) {
    GameObject* car = AddCar({0, 0});
    GameObject* gate = AddBox("Gate", {0, 0}, {1, 4}, true);
    EXPECT_EQ(t.world().Physics().ColliderCount(), 2u);
    gate->SetActive(false);
    EXPECT_EQ(t.world().Physics().ColliderCount(), 1u);
    t.world().Destroy(car);
    // Destroy is only checked after a step, while SetActive must change the count at once.
    Step();
    EXPECT_EQ(t.world().Physics().ColliderCount(), 0u);
    gate->SetActive(true);
    EXPECT_EQ(t.world().Physics().ColliderCount(), 1u);
}

// What happens to a collider between the step that found the touch and the dispatch.
struct Removal {
    const char* what;
    const char* object;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*apply)(World&, GameObject&);
};

const Removal REMOVALS[] = {
    {"the car's collider is disabled", "Car", [](World&, GameObject& o) { o.GetComponent<Collider2D>()->SetEnabled(false); }},
    {"the gate's collider is disabled", "Gate", [](World&, GameObject& o) { o.GetComponent<Collider2D>()->SetEnabled(false); }},
    {"the gate is deactivated", "Gate", [](World&, GameObject& o) { o.SetActive(false); }},
    {"the gate is being destroyed", "Gate", [](World& w, GameObject& o) { w.Destroy(&o); }},
    {"the car is destroyed and freed", "Car", [](World& w, GameObject& o) { w.Destroy(&o); w.CleanUp(); }},
};

TEST(PhysicsDispatchTest, ATouchWhoseColliderWentAwayBeforeDispatchIsDroppedSafely) {
    for (const Removal& removal : REMOVALS) {
        SCOPED_TRACE(removal.what);
        // A fresh course for each case, since the removal spoils the world for the next one.
        test::Course course;
        course.AddCar({0, 0});
        course.AddBox("Gate", {0, 0}, {1, 4}, true);
        World& world = course.t.world();
        world.Physics().Step(Time::FIXED_DELTA_TIME);
        removal.apply(world, *world.Find(removal.object));
        world.Physics().DispatchEvents();
        // The second call shows that a dropped touch is not kept for a later dispatch.
        world.Physics().DispatchEvents();
        EXPECT_TRUE(course.log.empty());
    }
}

const char* RACE_SCENE = R"(<scene>
  <object name="Car" position="0 -5">
    <Rigidbody2D kinematic="true"/>
    <Collider2D shape="1" radius="0.5"/>
  </object>
  <object name="Finish" position="0 5">
    <Collider2D size="4 1" isTrigger="true"/>
  </object>
  <object name="Rock" position="5 0">
    <Collider2D shape="2" points="-1 -1, 1 -1, 1 1, 0 0, -1 1" loop="false"/>
  </object>
</scene>)";

TEST_F(PhysicsEventTest, ASceneFileBuildsCollidersAndBodiesFromTheirFields) {
    RegisterPhysicsComponents();
    RegisterPhysicsComponents();  // harmless twice
    t.world().Library().AddDocument("race", RACE_SCENE);
    Scene& scene = t.world().LoadSceneNow("race", false);
    const Collider2D* rock = scene.Find("Rock")->GetComponent<Collider2D>();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->shape, Collider2D::Shape::Polygon);
    EXPECT_EQ(rock->points, (std::vector<Vec2>{{-1, -1}, {1, -1}, {1, 1}, {0, 0}, {-1, 1}}));
    EXPECT_FALSE(rock->loop);
    EXPECT_TRUE(scene.Find("Finish")->GetComponent<Collider2D>()->isTrigger);
    EXPECT_EQ(t.world().Physics().ColliderCount(), 3u);

    GameObject* car = scene.Find("Car");
    // Only the car listens here, so each touch gives one line instead of a pair.
    car->AddComponent<test::Listener>(log);
    Place(car, {0, 5});
    Step();
    // Just below the rock's inner point, which lies at (5, 0) in the world.
    Place(car, {5, -0.5f});
    Step();
    EXPECT_EQ(log, (Log{"Car trigger Finish", "Car contact Rock (own Car)"}));
}

}  // namespace
}  // namespace arc
