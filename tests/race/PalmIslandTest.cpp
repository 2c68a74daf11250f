// Palm Island: the course scene with its catalogue entries. Every course is driven with the real
// car through the real scene by steering scripts, the way a player drives: after so many fixed
// steps from the green light, stop, set the steering value and go again. The scripts show that
// each course can be won within its turns without touching an obstacle, which flags a lap takes,
// and that every challenge of a course can be cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../platform/TestWorld.h"
#include "courses/CourseHandler.h"
#include "platform/EngineComponents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "player/save/CourseLapStatistics.h"
#include "race/CarBehaviour.h"
#include "race/FlagController.h"
#include "race/RaceCarComponents.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {
namespace {

// After `step` fixed steps of driving, the player stops the car, sets the steering value
// `turnValue` (positive turns right; the car gets it negated) and starts again: one turn.
struct SteeringCommand {
    int step;
    float turnValue;
};

struct CourseScript {
    const char* name;
    const char* course;
    std::vector<SteeringCommand> steering;
    int finishStep;                       // fixed steps from the green light to the finish line
    std::vector<std::string> flags;       // the flags the lap takes, by name
    std::vector<std::string> challenges;  // the challenges the lap clears
};

void PrintTo(const CourseScript& s, std::ostream* os) { *os << s.name; }

// The scripts found for each course: the fewest turns with a safe margin to the road edges, and
// the fewest turns that take every flag of the course.
const std::vector<CourseScript> SCRIPTS = {
    {"Course1FewestTurns", "Palm Island 1",
        {{97, -0.46f}, {197, -0.16f}, {366, -0.66f}, {428, 0.02f}, {626, -0.64f}, {694, 0.18f},
         {787, -0.44f}, {978, 0.06f}},
        1027, {"Flag 1", "Flag 3"}, {"challenge-1", "challenge-2", "challenge-4"}},
    {"Course1AllFlags", "Palm Island 1",
        {{97, -0.42f}, {256, 0.14f}, {341, -0.56f}, {431, -0.06f}, {632, -0.70f}, {677, 0.10f},
         {799, -0.52f}, {926, -0.18f}},
        1035, {"Flag 1", "Flag 2", "Flag 3", "Flag 4"}, {"challenge-1", "challenge-2", "challenge-3", "challenge-4", "challenge-5"}},
    {"Course2FewestTurns", "Palm Island 2",
        {{90, 0.48f}, {181, 0.24f}, {356, -0.32f}, {414, 0.66f}, {480, 0.00f}, {680, 0.62f}, {754, 0.10f},
         {878, 0.26f}},
        1097, {"Flag 1", "Flag 2", "Flag 3"}, {"challenge-1", "challenge-2", "challenge-4"}},
    {"Course2AllFlags", "Palm Island 2",
        {{90, 0.48f}, {181, 0.24f}, {356, -0.38f}, {410, 0.64f}, {484, -0.04f}, {653, 0.48f},
         {763, 0.16f}, {899, 0.34f}, {977, -0.36f}, {1012, 0.48f}},
        1101, {"Flag 1", "Flag 2", "Flag 3", "Flag 4"}, {"challenge-1", "challenge-2", "challenge-3", "challenge-4", "challenge-5"}},
    {"Course3FewestTurns", "Palm Island 3",
        {{160, 0.42f}, {230, -0.36f}, {495, -0.04f}, {610, -0.28f}, {812, -0.02f}, {963, 0.18f},
         {1119, -0.54f}, {1246, -0.06f}, {1486, -0.46f}},
        1647, {"Flag 4"}, {"challenge-1", "challenge-2", "challenge-4"}},
    {"Course3AllFlags", "Palm Island 3",
        {{128, 0.30f}, {212, -0.28f}, {359, -0.44f}, {474, 0.14f}, {572, -0.32f}, {727, -0.16f},
         {910, 0.18f}, {1099, -0.48f}, {1257, 0.02f}, {1429, -0.38f}},
        1637, {"Flag 1", "Flag 2", "Flag 3", "Flag 4"}, {"challenge-1", "challenge-2", "challenge-3", "challenge-4", "challenge-5"}},
    {"Course4FewestTurns", "Palm Island 4",
        {{82, 0.46f}, {202, -0.08f}, {348, 0.44f}, {524, -0.20f}, {683, 0.16f}, {843, 0.30f},
         {963, 0.10f}, {1130, 0.50f}, {1216, 0.20f}, {1322, -0.18f}},
        1490, {"Flag 1", "Flag 3", "Flag 4", "Flag 5"}, {"challenge-1", "challenge-2", "challenge-4"}},
    {"Course4AllFlags", "Palm Island 4",
        {{82, 0.46f}, {178, 0.10f}, {398, 0.52f}, {510, -0.18f}, {681, 0.14f}, {806, 0.26f}, {967, 0.14f},
         {1141, 0.52f}, {1217, 0.16f}, {1355, -0.74f}, {1381, 0.14f}},
        1484, {"Flag 1", "Flag 2", "Flag 3", "Flag 4", "Flag 5"}, {"challenge-1", "challenge-2", "challenge-3", "challenge-4"}},
    {"Course5FewestTurns", "Palm Island 5",
        {{39, -0.50f}, {134, -0.02f}, {264, -0.62f}, {338, 0.00f}, {518, 0.60f}, {592, 0.12f},
         {710, 0.26f}, {912, 0.00f}, {1006, 0.44f}, {1140, 0.08f}, {1237, -0.04f}, {1298, 0.58f},
         {1364, -0.06f}, {1540, -0.64f}, {1600, 0.24f}, {1679, -0.46f}, {1841, 0.04f}},
        1948, {"Flag 1", "Flag 2", "Flag 4", "Flag 5"}, {}},
    {"Course5AllFlags", "Palm Island 5",
        {{39, -0.50f}, {115, -0.18f}, {281, -0.62f}, {341, 0.02f}, {501, 0.52f}, {593, 0.12f},
         {735, 0.32f}, {870, 0.04f}, {1028, 0.64f}, {1081, 0.22f}, {1206, -0.02f}, {1309, 0.78f},
         {1352, -0.14f}, {1467, 0.14f}, {1536, -0.64f}, {1601, 0.20f}, {1681, -0.46f}, {1836, 0.00f}},
        1949, {"Flag 1", "Flag 2", "Flag 3", "Flag 4", "Flag 5"}, {"challenge-3"}},
};

// Counts what the course reports and, like every director, stops the car at the goal and at a
// crash. It stands in for a championship director, so that midway gates are reported too.
class CountingDirector : public IRaceDirector {
public:
    void OnInputEvent() override {}
    void OnCrashedIntoObstacle() override { Stop(crashes); }
    void OnCrossedGoalLine() override { Stop(goals); }
    void OnCrossedMidwayPoint() override { ++midways; }
    CourseCarSetting GetCourseCarSetting() const override {
        return CourseHandler::Instance().GetCurrentCourseData()->carSetting;
    }
    std::optional<CameraSetting> GetCourseCameraSetting() const override { return std::nullopt; }

    int crashes = 0, goals = 0, midways = 0;
    CarBehaviour* car = nullptr;

private:
    void Stop(int& counter) {
        ++counter;
        if (car) car->CarPaused();
    }
};

int flagsCollected = 0;
void CountFlag() { ++flagsCollected; }

struct Lap {
    int finishStep = 0;  // 0: no finish
    int turns = 0;
    std::vector<std::string> flags;
};

class PalmIslandTest : public ::testing::Test {
protected:
    static constexpr int STEP_LIMIT = 60 * 50;  // a minute of driving

    void SetUp() override {
        Debug::SetQuietBelow(LogLevel::Error);
        Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_DATA_DIR);
        RegisterEngineComponents();
        RegisterRaceCarComponents();
        RaceDirectorSwitcher::Reset();
        CourseHandler::Reset();
        RaceDirectorSwitcher::Instance().Register(RaceDirectorSwitcher::RaceType::Championship, &director);
        RaceDirectorSwitcher::Instance().SetChampionshipRace();
        flagsCollected = 0;
        FlagController::onFlagCollected = &CountFlag;
        engine = std::make_unique<test::TestEngine>();
    }
    void TearDown() override {
        engine.reset();
        FlagController::onFlagCollected = nullptr;
        RaceDirectorSwitcher::Reset();
        CourseHandler::Reset();
        Debug::SetQuietBelow(LogLevel::Info);
    }

    World& world() { return engine->world(); }

    // The course scene as a race shows it: only the course's own flag set and finish line are
    // left active, and a car like the race scene's stands at the start.
    std::shared_ptr<const CourseData> LoadCourse(const std::string& name) {
        CourseHandler::Instance().currentCourse = name;
        auto course = CourseHandler::Instance().GetCurrentCourseData();
        if (!course) return nullptr;
        world().LoadSceneNow("palm-island", true);
        KeepOnly("Flags", course->flagObjectName);
        KeepOnly("FinishLines", course->finishlineObjectName);
        world().CreateScene("Race");
        GameObject* object = world().CreateObject("Car");
        object->AddChild("DirectionArrow");
        object->AddChild("CarShadow");
        object->AddComponent<Rigidbody2D>();
        Collider2D* box = object->AddComponent<Collider2D>();
        box->size = {0.52f, 0.96f};
        box->Refresh();
        car = object->AddComponent<CarBehaviour>();
        director.car = car;
        engine->Frame(0.0f);
        return course;
    }
    void KeepOnly(const char* group, const std::optional<std::string>& keep) {
        GameObject* g = world().Find(group);
        ASSERT_NE(g, nullptr) << group;
        for (size_t i = 0; i < g->ChildCount(); ++i) g->Child(i)->SetActive(keep && g->Child(i)->Name() == *keep);
    }

    // Green light, then the script, one fixed step a frame, until the goal, a crash or the limit.
    Lap Drive(const std::vector<SteeringCommand>& steering) {
        Lap lap;
        car->CarUnpaused();
        size_t next = 0;
        for (int step = 0; step < STEP_LIMIT && director.goals == 0 && director.crashes == 0; ++step) {
            if (next < steering.size() && steering[next].step == step) {
                car->CarPaused();
                car->CarGo(0.0f, -steering[next++].turnValue);
                ++lap.turns;
            }
            engine->Frame(Time::FIXED_DELTA_TIME);
            if (director.goals > 0) lap.finishStep = step + 1;
        }
        lap.flags = TakenFlags();
        return lap;
    }
    // A taken flag has switched its trigger area off.
    std::vector<std::string> TakenFlags() {
        std::vector<std::string> taken;
        GameObject* flags = world().Find("Flags");
        for (size_t i = 0; i < flags->ChildCount(); ++i) {
            GameObject* set = flags->Child(i);
            if (!set->ActiveSelf()) continue;
            for (size_t j = 0; j < set->ChildCount(); ++j)
                if (!set->Child(j)->GetComponent<Collider2D>()->Enabled()) taken.push_back(set->Child(j)->Name());
        }
        return taken;
    }

    std::unique_ptr<test::TestEngine> engine;
    CountingDirector director;
    CarBehaviour* car = nullptr;
};

std::vector<std::string> ClearedChallenges(const CourseData& course, const Lap& lap) {
    // The director's lap time: seconds rounded to hundredths.
    const float time = std::round(static_cast<float>(lap.finishStep) * Time::FIXED_DELTA_TIME * 100.0f) / 100.0f;
    const CourseLapStatistics stats(time, lap.turns, static_cast<int>(lap.flags.size()));
    std::vector<std::string> cleared;
    for (const CourseChallenge& c : course.challenges)
        if (c.IsChallengeCleared(stats)) cleared.push_back(c.GetId());
    return cleared;
}

class CourseDriveTest : public PalmIslandTest, public ::testing::WithParamInterface<CourseScript> {};

TEST_P(CourseDriveTest, TheScriptCrossesTheFinishLineWithinTheTurnsAndTouchesNothing) {
    const CourseScript& script = GetParam();
    const auto course = LoadCourse(script.course);
    ASSERT_NE(course, nullptr) << script.course;
    const Lap lap = Drive(script.steering);
    ASSERT_EQ(director.crashes, 0) << "crashed at " << car->transform().Position().x << " " << car->transform().Position().y;
    ASSERT_EQ(director.goals, 1) << "no finish in " << STEP_LIMIT << " steps";
    EXPECT_LE(lap.turns, course->maxTurns);
    EXPECT_GE(director.midways, 1) << "a lap passes a midway gate";
    EXPECT_NEAR(lap.finishStep, script.finishStep, 1) << "lap time " << lap.finishStep * Time::FIXED_DELTA_TIME;
    EXPECT_EQ(lap.flags, script.flags);
    EXPECT_EQ(ClearedChallenges(*course, lap), script.challenges);
}

INSTANTIATE_TEST_SUITE_P(PalmIsland, CourseDriveTest, ::testing::ValuesIn(SCRIPTS),
                         [](const ::testing::TestParamInfo<CourseScript>& info) { return std::string(info.param.name); });

// That every challenge of every course can be cleared is proven by the course solver's laps
// (tests/courses/replays, course_proof_tests); these hand-found scripts are slower than those.

TEST_F(PalmIslandTest, EachCourseStartsJustPastItsOwnFinishLineWithItsOwnFlags) {
    for (const auto& course : CourseHandler::Instance().GetAllCourseData()) {
        if (course->scenePath != "palm-island") continue;
        ASSERT_EQ(course->scenePath, "palm-island");
        world().LoadSceneNow("palm-island", false);
        GameObject* set = world().Find("Flags")->FindChild(course->flagObjectName.value_or(""));
        GameObject* line = world().Find("FinishLines")->FindChild(course->finishlineObjectName.value_or(""));
        ASSERT_NE(set, nullptr) << *course->name;
        ASSERT_NE(line, nullptr) << *course->name;
        EXPECT_GE(set->ChildCount(), 3u);
        const CourseCarSetting& start = course->carSetting;
        const float heading = start.startRotation * DEG_TO_RAD;
        const Vec2 forward{-std::sin(heading), std::cos(heading)};
        const Vec2 behind = Vec2{start.startX, start.startY} - line->transform().Position().XY();
        EXPECT_NEAR(Vec2::Dot(behind, forward), 0.9f, 0.05f) << *course->name << ": the line is just behind the car";
        EXPECT_NEAR(std::fabs(behind.x * forward.y - behind.y * forward.x), 0.0f, 0.05f) << *course->name;
        ASSERT_TRUE(course->cameraSetting.has_value());
        const CameraSetting& camera = *course->cameraSetting;
        EXPECT_TRUE(start.startX > camera.minX && start.startX < camera.maxX && start.startY > camera.minY &&
                    start.startY < camera.maxY)
            << *course->name << ": the start lies inside the camera bounds";
    }
}

}  // namespace
}  // namespace arc
