// The debug race on the game's real scenes, headless: reached from the title's debug row in debug
// mode only, its course panel, unlimited stops and restarts, the time at each goal-line
// crossing, the frame rate, and the crash that ends the run.
#include <cmath>

#include "StartUpFixture.h"
#include "platform/Time.h"
#include "race/CarBehaviour.h"
#include "race/RaceDirectorSwitcher.h"
#include "shell/DebugRaceDirector.h"

namespace arc::test {
namespace {

using State = DebugRaceDirector::CarState;

class DebugRaceTest : public StartUpTest {
protected:
    DebugRaceDirector& D() { return *DebugRaceDirector::Instance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The debug race with a course picked from its panel and started; the car drives.
    void StartCourse(const std::string& scene) {
        DebugMode::SetFromCommandLine(true);
        ASSERT_TRUE(SceneSwitcher::Instance().SwitchToDebugRace());
        Frame();
        Frame();
        ASSERT_EQ(CurrentScreen(), "DebugRace");
        Press("Course " + scene);
        Frame();
        ASSERT_EQ(D().loadedCourse, scene);
        Press("StopStartButton");
        for (int i = 0; i < 400 && D().carState != State::Driving; ++i) Frame();
        ASSERT_EQ(D().carState, State::Driving);
    }
    Vec2 CarPosition() {
        const Vec3 p = Find("Car")->transform().Position();
        return {p.x, p.y};
    }
};

TEST_F(DebugRaceTest, TheTitlesDebugRowLeadsThereAndWithoutDebugModeTheSceneSendsBackToTheTitle) {
    DebugMode::SetFromCommandLine(true);
    Open("Title");
    ASSERT_TRUE(Shown("DebugRaceButton")) << "beside the UI gallery";
    Press("DebugRaceButton");
    Frame();
    Frame();
    EXPECT_EQ(CurrentScreen(), "DebugRace");
    EXPECT_EQ(RaceDirectorSwitcher::Instance().CurrentRaceType(), RaceDirectorSwitcher::RaceType::Debug);
    // The panel offers the twelve course scenes, and nothing runs before one is picked.
    ASSERT_TRUE(Shown("CourseSelectPanel"));
    for (const std::string& scene : DebugRaceDirector::AcceptedCourseScenes())
        EXPECT_TRUE(Shown("Course " + scene)) << scene;
    EXPECT_FALSE(Find("StopStartButton")->GetComponent<Button>()->IsInteractable());
    D().LoadCourse("test-course");
    EXPECT_TRUE(Logged("Tried to load course error"));
    EXPECT_TRUE(D().loadedCourse.empty());
    EXPECT_TRUE(Shown("CourseSelectPanel"));
    Press("BackButton");
    Frame();
    EXPECT_EQ(CurrentScreen(), "Title");

    DebugMode::SetFromCommandLine(false);
    Open("DebugRace");
    Frame();
    EXPECT_EQ(CurrentScreen(), "Title") << "a release player never drives it";
}

TEST_F(DebugRaceTest, FiftyStopsAndRestartsLapTimesAtEachCrossingAndACrashThatEndsTheRun) {
    ASSERT_NO_FATAL_FAILURE(StartCourse("palm-island"));
    EXPECT_FALSE(Shown("CourseSelectPanel"));
    EXPECT_FALSE(Shown("Flags")) << "no flags in a debug race";
    // The car starts where the championship's Palm Island event starts it.
    const auto setting = D().GetCourseCarSetting();
    Frames(10);
    const Vec2 driven = CarPosition();
    EXPECT_LT(std::hypot(driven.x - setting.startX, driven.y - setting.startY), 2.0f);

    // The goal line shows the time since the green light each time, and the car drives on.
    RaceDirectorSwitcher::Instance().OnCrossedGoalLine();
    const std::string first = Label("LapText");
    ASSERT_EQ(first.size(), 5u) << first;
    EXPECT_NE(first, "00.00");
    EXPECT_EQ(D().carState, State::Driving);
    Frames(30);
    ASSERT_EQ(D().carState, State::Driving);
    RaceDirectorSwitcher::Instance().OnCrossedGoalLine();
    EXPECT_GT(std::stof(Label("LapText")), std::stof(first) + 0.3f) << "a later crossing, a larger time";
    EXPECT_FALSE(Label("FpsText").empty());
    EXPECT_GT(std::stof(Label("FpsText")), 0.0f) << "the frame rate";

    // Stops and restarts without a limit (the car stands between them).
    for (int turn = 1; turn <= 50; ++turn) {
        Press("StopStartButton");
        ASSERT_EQ(D().carState, State::Stopped) << turn;
        D().controls.steering.SetTurnValue(turn % 2 ? 0.3f : -0.3f);
        Press("StopStartButton");
        ASSERT_EQ(D().carState, State::Driving) << turn;
    }
    EXPECT_EQ(Label("TurnsLeftText"), "50");
    EXPECT_TRUE(Find("StopStartButton")->GetComponent<Button>()->IsInteractable()) << "no turn limit";

    // A crash is the end: the car stands for good.
    RaceDirectorSwitcher::Instance().OnCrashedIntoObstacle();
    EXPECT_EQ(D().carState, State::Crashed);
    const Vec2 crashed = CarPosition();
    const std::string lap = Label("LapText");
    Press("StopStartButton");
    RaceDirectorSwitcher::Instance().OnCrossedGoalLine();
    Frames(30);
    EXPECT_EQ(D().carState, State::Crashed);
    EXPECT_EQ(Label("LapText"), lap);
    EXPECT_NEAR(CarPosition().x, crashed.x, 1e-5f);
    EXPECT_NEAR(CarPosition().y, crashed.y, 1e-5f);
}

TEST_F(DebugRaceTest, ACourseNoChampionshipRacesOnTakesItsChallengeSettings) {
    ASSERT_NO_FATAL_FAILURE(StartCourse("zigzag-desert"));
    ASSERT_TRUE(D().GetCourseCameraSetting().has_value());
    EXPECT_GT(D().GetCourseCarSetting().speed, 0.0f);
}

}  // namespace
}  // namespace arc::test
