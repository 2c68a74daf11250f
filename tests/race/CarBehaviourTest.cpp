// The car's motion: its start pose, straight stretches and arcs in fixed steps, the side of its
// turning circle, and its shadow.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "../platform/TestWorld.h"
#include "courses/CourseHandler.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "race/CarBehaviour.h"
#include "race/CircleHelper.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {
namespace {

// 0.02 seconds, so 50 steps make one second of driving.
constexpr float STEP = Time::FIXED_DELTA_TIME;
constexpr float CAR_PI = 3.14159265f;

std::string Course(const std::string& name, const std::string& carAttributes) {
    return "<course><name>" + name + "</name><car " + carAttributes + "/></course>";
}

// Courses that differ only in the car's start and speed.
const std::string CATALOGUE = "<courses>" + Course("Tilted", R"(speed="4" startX="1" startY="2" startRotation="30")") +
                              Course("Up", R"(speed="5" startX="0" startY="0" startRotation="0")") +
                              Course("Zero speed", R"(speed="0" startX="0" startY="0" startRotation="0")") +
                              Course("Negative speed", R"(speed="-2" startX="0" startY="0" startRotation="0")") +
                              Course("No speed", R"(startX="0" startY="0" startRotation="0")") + "</courses>";

// Brings an angle into the range above -180 up to and including 180, so headings either side of a
// full turn can be compared: 350 becomes -10, and -190 becomes 170.
float Wrapped(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

class CarTest : public ::testing::Test {
protected:
    // The catalogue goes in before the engine exists, so a car finds its course as soon as its
    // Start runs.
    void SetUp() override {
        RaceDirectorSwitcher::Reset();
        CourseHandler::InstallFrom(CATALOGUE);
        engine = std::make_unique<test::TestEngine>();
        engine->world().CreateScene("Race");
    }
    void TearDown() override {
        // The engine goes first, so the objects of its world are destroyed before the course
        // handler and the switcher are reset.
        engine.reset();
        CourseHandler::Reset();
        RaceDirectorSwitcher::Reset();
    }

    // A car like the race scene's: child 0 the direction arrow, child 1 the shadow. The frame
    // without time runs its Start, which puts it at the course's start.
    CarBehaviour* MakeCar(const std::string& course, float editorSpeed = 3.0f) {
        // The course and the editor speed have to be set before the frame below, because Start
        // reads the course and may replace radialSpeed with the course's speed.
        CourseHandler::Instance().currentCourse = course;
        GameObject* object = engine->world().CreateObject("Car");
        object->AddChild("DirectionArrow");
        object->AddChild("CarShadow");
        auto* car = object->AddComponent<CarBehaviour>();
        car->radialSpeed = editorSpeed;
        engine->Frame(0.0f);
        return car;
    }
    // Fixed steps of motion, one per frame.
    void Steps(int n) { engine->Frames(n, STEP); }

    static Vec2 Position(const CarBehaviour& car) { return car.transform().Position().XY(); }
    static Vec2 Forward(const CarBehaviour& car) { return car.transform().Up(); }
    // The centre of the turning circle, which the car never stores.
    static Vec2 Centre(const CarBehaviour& car) { return Position(car) - Vec2{car.imaginaryX, car.imaginaryY}; }

    std::unique_ptr<test::TestEngine> engine;
};

// Nothing steers yet, so the radius is that of turn 0: 1 / 0.0001 - 3 = 9997 units. imaginaryX and
// imaginaryY are the offset from the circle's centre to the car, hence radius times the cosine and
// sine of radians.
TEST_F(CarTest, TheStartPutsTheCarPausedAtTheCourseStartOnANearlyStraightCircle) {
    CarBehaviour* car = MakeCar("Tilted");
    EXPECT_EQ(Position(*car), (Vec2{1.0f, 2.0f}));
    EXPECT_FLOAT_EQ(car->transform().Rotation(), 30.0f);
    EXPECT_TRUE(car->isPaused);
    EXPECT_EQ(car->turn, 0.0f);
    EXPECT_FLOAT_EQ(car->GetRadians(), 30.0f * CAR_PI / 180.0f);
    EXPECT_FLOAT_EQ(car->radius, 1.0f / 0.0001f - 3.0f);
    EXPECT_FLOAT_EQ(car->circumference, 6.2831855f * car->radius);
    EXPECT_FLOAT_EQ(car->imaginaryX, car->radius * std::cos(car->radians));
    EXPECT_FLOAT_EQ(car->imaginaryY, car->radius * std::sin(car->radians));
    Steps(10);
    EXPECT_EQ(Position(*car), (Vec2{1.0f, 2.0f})) << "paused until told to go";
}

struct SpeedCase {
    const char* course;
    float expected;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.course; }

class CourseSpeedTest : public CarTest, public ::testing::WithParamInterface<SpeedCase> {};

// The editor speed of 3 is the fallback: the course's 4 replaces it, while 0, -2 and a missing
// attribute leave it in place.
TEST_P(CourseSpeedTest, OnlyASpeedAboveZeroReplacesTheEditorSpeed) {
    CarBehaviour* car = MakeCar(GetParam().course, 3.0f);
    EXPECT_EQ(car->radialSpeed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseSpeedTest,
                         ::testing::Values(SpeedCase{"Tilted", 4.0f}, SpeedCase{"Zero speed", 3.0f},
                                           SpeedCase{"Negative speed", 3.0f}, SpeedCase{"No speed", 3.0f}));

// Rotation counts counter-clockwise from +y, so a heading phi points to (-sin phi, cos phi). Fifty
// steps at speed 4 cover 4 units, which at 30 degrees takes the car from (1, 2) to about (-1,
// 5.46).
TEST_F(CarTest, UnpausedTheCarDrivesStraightAlongItsHeadingOneStepPerFixedStep) {
    CarBehaviour* car = MakeCar("Tilted");
    car->CarUnpaused();
    Steps(50);
    const float distance = 50 * STEP * 4.0f;
    const float phi = 30.0f * DEG_TO_RAD;
    EXPECT_NEAR(Position(*car).x, 1.0f - distance * std::sin(phi), 1e-4f);
    EXPECT_NEAR(Position(*car).y, 2.0f + distance * std::cos(phi), 1e-4f);
    car->CarPaused();
    const Vec2 stopped = Position(*car);
    Steps(5);
    EXPECT_EQ(Position(*car), stopped);
}

// Each CarGo with a non-zero turn of the other sign than the last one adds π to radians; sign(0)
// counts as positive, so the first right turn (negative) flips once.
struct FlipCase {
    const char* name;
    // Must not be empty and must end in a non-zero turn, because the test uses the last value to
    // tell which side the centre belongs on.
    std::vector<float> turns;  // CarGo calls in a row, without driving between them
    int flips;
};
void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

class CircleSideTest : public CarTest, public ::testing::WithParamInterface<FlipCase> {};

// The car stays where it is while the calls change radians. Half a turn of that angle reverses the
// offset from centre to car, which carries the centre across to the other side.
TEST_P(CircleSideTest, EachChangeOfTurningDirectionMovesTheCircleToTheOtherSide) {
    CarBehaviour* car = MakeCar("Up");
    const float start = car->radians;
    for (float turn : GetParam().turns) car->CarGo(0.0f, turn);
    // radians isn't wrapped, so RightThenLeft ends 2 pi above the start, not back at it.
    EXPECT_NEAR(car->radians, start + static_cast<float>(GetParam().flips) * CAR_PI, 1e-5f);
    const float last = GetParam().turns.back();
    const bool centreOnTheLeft = -car->imaginaryX < 0.0f;  // heading up, left is -x
    EXPECT_EQ(centreOnTheLeft, last > 0.0f) << "the centre lies on the turning side";
}

// The generated name becomes part of the test name, so names must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CircleSideTest,
    ::testing::Values(FlipCase{"FirstLeftTurn", {0.5f}, 0}, FlipCase{"FirstRightTurn", {-0.5f}, 1},
                      FlipCase{"LeftThenRight", {0.5f, -0.5f}, 1}, FlipCase{"RightThenLeft", {-0.5f, 0.5f}, 2},
                      FlipCase{"TwoChangesBringTheCircleBack", {0.5f, -0.5f, 0.5f}, 2},
                      FlipCase{"SameSideTwice", {0.3f, 0.9f}, 0}, FlipCase{"StraightBetweenKeepsTheSide", {-0.5f, 0.0f, -0.2f}, 1}),
    [](const ::testing::TestParamInfo<FlipCase>& info) { return info.param.name; });

struct ArcCase {
    const char* name;
    float turn;
};
void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class ArcTest : public CarTest, public ::testing::WithParamInterface<ArcCase> {};

// Twenty straight steps come first, so the circle has to be built from where the car stands, not
// from the course's start. The centre is taken once, before the loop, so a drifting circle would
// show.
TEST_P(ArcTest, TheCarDrivesOnItsCircleWithTheHeadingAlongIt) {
    CarBehaviour* car = MakeCar("Tilted");
    car->CarUnpaused();
    Steps(20);
    const float turn = GetParam().turn;
    car->CarGo(0.0f, turn);
    const Vec2 centre = Centre(*car);
    const Vec2 toCentre = centre - Position(*car);
    EXPECT_NEAR(toCentre.Length(), CircleHelper::CalculateRadiusFromTurnValue(turn), 1e-3f);
    EXPECT_NEAR(Vec2::Dot(toCentre, Forward(*car)), 0.0f, 1e-3f) << "the circle starts where the car stands";
    // A first right turn adds pi to radians but must not turn the car itself, so that half turn
    // comes off again to get the heading.
    const float rightOffset = turn > 0.0f ? 0.0f : 180.0f;
    // Arc length over radius gives the angle: 25 steps at speed 4 cover 2 units, which at turn 0.9
    // and radius 2.55 is about 45 degrees, well under the 180 where Wrapped would change the sign.
    const float turnPerStretch = 25 * STEP * 4.0f / car->radius * RAD_TO_DEG;
    for (int i = 0; i < 8; ++i) {
        const float before = car->transform().Rotation();
        Steps(25);
        EXPECT_NEAR(Vec2::Distance(Position(*car), centre), car->radius, 2e-3f);
        EXPECT_NEAR(Wrapped(car->transform().Rotation() - (car->radians * RAD_TO_DEG - rightOffset)), 0.0f, 0.01f)
            << "turning left the heading is radians, turning right radians - pi";
        const float turned = Wrapped(car->transform().Rotation() - before);
        EXPECT_NEAR(turned, turn > 0.0f ? turnPerStretch : -turnPerStretch, 0.01f)
            << "a positive turn turns counter-clockwise, at the speed of straight driving";
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, ArcTest,
                         ::testing::Values(ArcCase{"GentleLeft", 0.3f}, ArcCase{"SharpLeft", 0.9f},
                                           ArcCase{"GentleRight", -0.3f}, ArcCase{"SharpRight", -0.9f}),
                         [](const ::testing::TestParamInfo<ArcCase>& info) { return info.param.name; });

// CarGo starts a paused car by itself, without CarUnpaused. A turn of 0 drives along the heading,
// here 30 steps at speed 5 or 3 units, and leaves the arc state alone, so the sign of the next
// turn can still be compared with the last curve's.
TEST_F(CarTest, GoingStraightAfterACurveFollowsTheHeadingAndKeepsTheArcState) {
    CarBehaviour* car = MakeCar("Up");
    car->CarGo(0.0f, -0.6f);
    Steps(40);
    const float radians = car->radians, radius = car->radius, lastTurn = car->lastTurn;
    const Vec2 heading = Forward(*car);
    const Vec2 before = Position(*car);
    car->CarPaused();
    car->CarGo(0.0f, 0.0f);
    Steps(30);
    const Vec2 moved = Position(*car) - before;
    EXPECT_NEAR(moved.x, heading.x * 30 * STEP * 5.0f, 1e-4f);
    EXPECT_NEAR(moved.y, heading.y * 30 * STEP * 5.0f, 1e-4f);
    EXPECT_EQ(car->radians, radians);
    EXPECT_EQ(car->radius, radius);
    EXPECT_EQ(car->lastTurn, lastTurn);
}

TEST_F(CarTest, ALaterTurnOfTheSameSignGoesOnFromWhereTheCarStandsOnTheSameSide) {
    CarBehaviour* car = MakeCar("Up");
    car->CarGo(0.0f, -0.6f);
    Steps(40);
    car->CarGo(0.0f, 0.0f);
    Steps(30);
    car->CarPaused();
    const Vec2 stop = Position(*car);
    const Vec2 heading = Forward(*car);
    car->CarGo(0.0f, -0.2f);
    // No step has been driven since CarGo, so this checks the new circle itself: it must touch the
    // car's heading at the stopping point, with the radius for -0.2, about 21.9.
    const Vec2 toCentre = Centre(*car) - stop;
    EXPECT_NEAR(toCentre.Length(), CircleHelper::CalculateRadiusFromTurnValue(-0.2f), 1e-2f);
    EXPECT_NEAR(Vec2::Dot(toCentre, heading), 0.0f, 1e-2f);
    // The cross product of the heading and the direction to the centre is negative when the centre
    // lies clockwise of the heading: (0, 1) and (1, 0) give -1.
    EXPECT_LT(heading.x * toCentre.y - heading.y * toCentre.x, 0.0f) << "the centre is on the right";
    Steps(1);
    EXPECT_NEAR(Vec2::Distance(Position(*car), stop), STEP * 5.0f, 1e-4f) << "no jump";
}

TEST_F(CarTest, AFullTurnDrivesACircleJustUnderTheMinimumRadiusInTwoPiRadiusOverSpeed) {
    CarBehaviour* car = MakeCar("Up");
    car->CarGo(0.0f, 1.0f);
    const float r = 1.0f / (0.2f + 0.0001f) - 3.0f;
    EXPECT_FLOAT_EQ(car->radius, r);
    EXPECT_LT(r, CircleHelper::MIN_TURN_RADIUS);
    const float period = 2.0f * CAR_PI * r / 5.0f;
    const int steps = static_cast<int>(std::lround(period / STEP));
    const Vec2 centre = Centre(*car);
    float farthest = 0.0f;
    for (int i = 0; i < steps; ++i) {
        Steps(1);
        farthest = std::max(farthest, Vec2::Distance(Position(*car), centre));
    }
    EXPECT_NEAR(farthest, r, 1e-3f);
    EXPECT_LT(Position(*car).Length(), STEP * 5.0f) << "back at the start after " << steps << " steps";
    EXPECT_NEAR(Wrapped(car->transform().Rotation()), 0.0f, STEP * 5.0f / r * RAD_TO_DEG);
}

TEST_F(CarTest, RestartingWithARightTurnSetStartsTheCircleOnTheOtherSide) {
    CarBehaviour* car = MakeCar("Tilted");
    car->turn = -0.5f;
    car->SetCarToStartPosition();
    // The turn was set on the field without CarGo, so the restart itself has to make the flip. Pi
    // alone is expected: the course's 30 degrees of start rotation aren't part of radians at this
    // point.
    EXPECT_FLOAT_EQ(car->radians, CAR_PI);
    EXPECT_EQ(car->lastTurn, -0.5f);
    EXPECT_FLOAT_EQ(car->radius, CircleHelper::CalculateRadiusFromTurnValue(-0.5f));
    EXPECT_TRUE(car->isPaused);
    car->CarUnpaused();
    EXPECT_EQ(car->turn, -0.5f) << "unpausing keeps the turn";
}

// A child's transform turns with the car, so UpdateCarShadow has to turn the local offset back: at
// a heading of 90 degrees it must be (-0.05, -0.05) to end up at (0.05, -0.05) in the world.
TEST_F(CarTest, TheShadowKeepsItsWorldOffsetBelowRightOfTheCarAtEveryHeading) {
    CarBehaviour* car = MakeCar("Up");
    GameObject* shadow = car->gameObject().Child(1);
    for (float heading : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, 270.0f, -45.0f}) {
        car->transform().SetRotation(heading);
        car->UpdateCarShadow();
        const Vec2 offset = shadow->transform().Position().XY() - Position(*car);
        EXPECT_NEAR(offset.x, 0.05f, 1e-6f) << heading;
        EXPECT_NEAR(offset.y, -0.05f, 1e-6f) << heading;
    }
    EXPECT_EQ(car->gameObject().Child(0)->transform().LocalPosition(), Vec3{}) << "child 0 is not the shadow";
    car->CarGo(0.0f, 0.7f);
    Steps(33);
    const Vec2 offset = shadow->transform().Position().XY() - Position(*car);
    EXPECT_NEAR(offset.x, 0.05f, 1e-6f) << "every step keeps the shadow in place";
    EXPECT_NEAR(offset.y, -0.05f, 1e-6f);
}

}  // namespace
}  // namespace arc
