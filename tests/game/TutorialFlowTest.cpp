// The tutorial as a new player meets it, headless, on the game's own start-up and scenes, with a
// finger and again with mouse and keys:
//
//   title -> main menu -> the welcome tutorial's "yes" -> the tutorial's menu -> the guided
//   tutorial through all fourteen steps, each done the way its text says (the zoom and eye
//   buttons tried, the start button at step 7 and the drive into the tyres, a tap or Space at
//   step 10, a swipe or the arrow keys at step 11, the start button or Return at step 12) ->
//   the final race, driven by its recorded replay with taps or keys -> the finished pages and
//   the reward popup -> 50 diamonds in the saved file.
//
// Then: a second completion (from the main menu's Tutorial button) pays nothing; free practice
// with a crash and both answers of the keep-practicing question; quitting at a guided step.
// With a finger the steering values are set through the director (a swipe cannot hit a value
// exactly); with keys they are steered by holding the arrow keys.
#include <cmath>

#include "GameFlowFixture.h"
#include "platform/Camera.h"
#include "race/RaceSteering.h"
#include "race/TutorialDirector.h"

namespace arc {
namespace {

using TState = TutorialDirector::CarState;
const std::string FINAL_RACE = std::string(ARC_SOURCE_DIR) + "/tests/race/tutorial/final-race.replay";

class TutorialFlow : public GameFlow, public ::testing::WithParamInterface<Controls> {
protected:
    TutorialDirector& Tutorial() {
        TutorialDirector* d = TutorialDirector::Instance();
        if (!d) throw std::runtime_error("no tutorial director");
        return *d;
    }
    bool Keys() const { return controls == Controls::MouseAndKeys; }
    int Step() { return Tutorial().tutorialStep; }
    std::string CanvasText() { return Label(Tutorial().tutorialCanvas.Get()->Child(0)->Child(2)); }
    void Next() { Tap(&Tutorial().tutorialCanvas.NextButton()->gameObject(), "the next button"); }
    // A press of the race view: a tap, or the space bar.
    void StopGesture() {
        if (Keys()) PressKey(Key::Space);
        else Tap("InputSurface");
    }
    void HoldKey(arc::Key key, int frames) {
        KeyEvent(key, true);
        for (int i = 0; i < frames; ++i) Frame();
        KeyEvent(key, false);
        Frame();
    }
    // A finger swipe to the right across the race view, resting before the lift.
    void SwipeRight() {
        GameObject* surface = Find("InputSurface");
        Vec2 p = Centre(*surface);
        p.y -= 200.0f;
        backend.Queue([p](InputState& s) { s.FingerDown(1, p); });
        Frame();
        for (int i = 0; i < 12; ++i) {
            p.x += 15.0f;
            backend.Queue([p](InputState& s) { s.FingerMove(1, p); });
            Frame();
        }
        Wait(0.1);
        backend.Queue([p](InputState& s) { s.FingerUp(1, p); });
        Frame();
    }

    // Menu -> the fourteen guided steps, each done as its text says -> the final race waiting.
    void ThroughTheGuidedSteps() {
        Tap("FullTutorialButton");
        ASSERT_EQ(Step(), 1);
        EXPECT_EQ(CanvasText(), Language::Instance().GetPhrase("TUTORIAL_TEXT_1"));
        Next();
        ASSERT_EQ(Step(), 2);
        const float sizeBefore = Camera::Main()->orthographicSize;
        Tap("ZoomOutButton");
        Wait(1.5);
        EXPECT_GT(Camera::Main()->orthographicSize, sizeBefore) << "step 2: the zoom buttons work";
        Next();
        ASSERT_EQ(Step(), 3);
        Tap("LookAroundButton");
        EXPECT_TRUE(Shown("EyeImage")) << "step 3: the eye button works";
        Tap("LookAroundButton");
        EXPECT_FALSE(Shown("EyeImage"));
        for (int step = 3; step < 7; ++step) Next();
        ASSERT_EQ(Step(), 7);
        Tap("StopStartButton");
        EXPECT_FALSE(Tutorial().tutorialCanvas.Shown()) << "the panel makes way for the drive";
        ASSERT_TRUE(RunUntil([&] { return Tutorial().GreenLightStep().has_value(); }));
        Wait(1.0);
        StopGesture();
        EXPECT_EQ(Step(), 7) << "nothing stops the step-7 drive";
        ASSERT_TRUE(RunUntil([&] { return Step() == 8; }, 10.0)) << "the tyres end the drive";
        Next();
        Next();
        ASSERT_EQ(Step(), 10);
        EXPECT_TRUE(Shown("HandImage"));
        StopGesture();
        ASSERT_EQ(Step(), 11) << "step 10 ends by the gesture its text names";
        if (Keys()) HoldKey(Key::Right, 40);
        else SwipeRight();
        EXPECT_GT(Tutorial().controls.steering.turnValue, 0.1f) << "step 11: the arrow aims right";
        EXPECT_EQ(Tutorial().carState, TState::AwaitingPlayerStart);
        Next();
        ASSERT_EQ(Step(), 12);
        if (Keys()) PressKey(Key::Return);
        else Tap("StopStartButton");
        ASSERT_EQ(Step(), 13) << "step 12 ends by the start button (or Return)";
        EXPECT_FALSE(Find("StartLightPanel(Clone)")) << "without a countdown";
        Next();
        Next();
        ASSERT_EQ(Step(), TutorialDirector::FINAL_RACE_STEP);
    }

    // The recorded final race, with the player's own controls, at the recorded distances from
    // the green light (the restarts may come later; the car stands meanwhile).
    void DriveTheFinalRace() {
        const RaceReplay race = RaceReplay::Load(FINAL_RACE);
        const ReplayEvent* green = race.Find(Kind::Green);
        ASSERT_NE(green, nullptr);
        if (Keys()) PressKey(Key::Return);  // the key step 12 taught
        else Tap("StopStartButton");
        ASSERT_TRUE(RunUntil([&] { return Tutorial().carState == TState::Driving; })) << "the countdown starts and ends";
        const int64_t greenStep = *Tutorial().GreenLightStep();
        int64_t late = 0;
        auto runUntilStep = [&](int64_t step) {
            return RunUntil([&] { return Tutorial().FixedStepCount() >= step; }, 60.0) && Tutorial().FixedStepCount() == step;
        };
        for (const ReplayEvent& e : race.events) {
            if (e.step <= green->step || !ReplayEvent::IsInput(e.kind)) continue;
            const int64_t due = greenStep + (e.step - green->step) + late;
            SCOPED_TRACE(std::string(ReplayEvent::KindName(e.kind)) + " at step " + std::to_string(due));
            switch (e.kind) {
                case Kind::Stop:
                    ASSERT_TRUE(runUntilStep(Keys() ? due - 1 : due));
                    StopGesture();
                    ASSERT_EQ(Tutorial().carState, TState::Stopped);
                    break;
                case Kind::Steer:
                    if (Keys()) SteerWithKeys(e.value, Tutorial().controls);
                    else Tutorial().SteerTo(e.value);
                    break;
                case Kind::Go:
                    if (Tutorial().FixedStepCount() < due - 1) {
                        ASSERT_TRUE(runUntilStep(due - 1));
                    }
                    late += Tutorial().FixedStepCount() + 1 - due;
                    if (Keys()) PressKey(Key::Return);
                    else Tap("StopStartButton");
                    ASSERT_EQ(Tutorial().carState, TState::Driving);
                    break;
                default: FAIL() << "not an input of a race";
            }
        }
        ASSERT_TRUE(RunUntil([&] { return Tutorial().carState == TState::Finished; }, 30.0))
            << "the final race ends at the finish line, not in state " << static_cast<int>(Tutorial().carState);
        EXPECT_LE(Tutorial().turnsPerformed, TutorialDirector::TURNS);
    }
    // From the finished page through the reward (if any) back to the tutorial's menu.
    void ThroughTheFinishedPages(bool reward) {
        EXPECT_EQ(CanvasText(), Language::Instance().GetPhrase("TUTORIAL_TEXT_FINISHED_1"));
        Next();
        EXPECT_EQ(CanvasText(), Language::Instance().GetPhrase("TUTORIAL_TEXT_FINISHED_2"));
        EXPECT_EQ(Shown("PopupReward"), reward);
        if (reward) {
            Wait(0.5);
            Tap(Find("PopupReward")->FindInSubtree("OkButton"), "the reward's OK button");
            ASSERT_TRUE(RunUntil([&] { return !Find("PopupReward"); }, 3.0));
        }
        Next();
        ASSERT_TRUE(RunUntil([&] { return TutorialDirector::Instance() && Shown("TutorialMenuCanvas") && Step() == 0; }));
    }
    void ToTheTutorialMenuByTheWelcomeYes() {
        ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
        ASSERT_NO_FATAL_FAILURE(TitleToMenu());
        ASSERT_TRUE(Shown("WelcomeTutorial"));
        Tap("NextButton");
        Tap("NextButton");
        Tap("YesButton");
        ASSERT_TRUE(ReachScreen("TutorialRace"));
        Frame();
        ASSERT_TRUE(Shown("TutorialMenuCanvas"));
    }
};

TEST_P(TutorialFlow, ANewPlayerLearnsEveryStepWinsTheFinalRaceAndKeepsTheReward) {
    controls = GetParam();
    Launch();
    ASSERT_NO_FATAL_FAILURE(ToTheTutorialMenuByTheWelcomeYes());
    ASSERT_NO_FATAL_FAILURE(ThroughTheGuidedSteps());
    ASSERT_NO_FATAL_FAILURE(DriveTheFinalRace());
    ASSERT_NO_FATAL_FAILURE(ThroughTheFinishedPages(true));
    const SaveData stored = StoredRecord(DataFolder());
    EXPECT_EQ(stored.diamondsCount, 50);
    EXPECT_TRUE(stored.hasReceivedTutorialReward);
    EXPECT_FALSE(stored.hasNeverViewedWelcomeTutorial);
    auto* analytics = dynamic_cast<FakeAnalytics*>(&Analytics::Instance());
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(analytics->Count(Analytics::Kind::TutorialStart), 1);
    EXPECT_EQ(analytics->Count(Analytics::Kind::TutorialComplete), 1);
    EXPECT_EQ(analytics->Count(Analytics::Kind::TutorialSkip), 0);

    // Back to the main menu; its Tutorial button leads here again, and a second completion
    // pays nothing.
    Tap("QuitTutorialButton");
    ASSERT_TRUE(ReachScreen("MainMenu"));
    Frame();
    Tap("TutorialButton");
    ASSERT_TRUE(ReachScreen("TutorialRace"));
    Frame();
    ASSERT_NO_FATAL_FAILURE(ThroughTheGuidedSteps());
    ASSERT_NO_FATAL_FAILURE(DriveTheFinalRace());
    ASSERT_NO_FATAL_FAILURE(ThroughTheFinishedPages(false));
    EXPECT_EQ(StoredRecord(DataFolder()).diamondsCount, 50);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(TutorialFlow, FreePracticeAsksToKeepPracticingAndQuittingAGuidedStepReturnsToTheMenu) {
    controls = GetParam();
    Launch();
    ASSERT_NO_FATAL_FAILURE(ToTheTutorialMenuByTheWelcomeYes());
    Tap("PracticeButton");
    for (bool again : {true, false}) {
        Tap("StopStartButton");
        ASSERT_TRUE(RunUntil([&] { return Shown("KeepPracticingPopup"); }, 15.0)) << "straight into the tyres";
        EXPECT_EQ(Tutorial().carState, TState::Crashed);
        if (again) {
            Tap(Find("KeepPracticingPopup")->FindInSubtree("YesButton"), "keep practicing: yes");
            EXPECT_EQ(Tutorial().carState, TState::AwaitingPlayerStart);
            EXPECT_EQ(Label("TurnsLeftText"), "10");
            EXPECT_TRUE(Shown("ButtonPanel"));
        } else {
            Tap(Find("KeepPracticingPopup")->FindInSubtree("NoButton"), "keep practicing: no");
        }
    }
    ASSERT_TRUE(RunUntil([&] { return TutorialDirector::Instance() && Shown("TutorialMenuCanvas"); }));

    // The guided tutorial, quit at step 5 by the back button (or the Escape key).
    Tap("FullTutorialButton");
    for (int step = 1; step < 5; ++step) Next();
    ASSERT_EQ(Step(), 5);
    if (Keys()) PressKey(Key::Escape);
    else Tap("BackButton");
    ASSERT_TRUE(Shown("QuitRacePopup"));
    Tap(Find("QuitRacePopup")->FindInSubtree("YesButton"), "the quit question's yes");
    ASSERT_TRUE(RunUntil([&] { return TutorialDirector::Instance() && Shown("TutorialMenuCanvas") && Step() == 0; }));
    auto* analytics = dynamic_cast<FakeAnalytics*>(&Analytics::Instance());
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(analytics->Count(Analytics::Kind::TutorialSkip), 1) << "only the guided tutorial reports a skip";
    EXPECT_EQ(StoredRecord(DataFolder()).diamondsCount, 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Controls, TutorialFlow, ::testing::Values(Controls::Finger, Controls::MouseAndKeys),
                         [](const ::testing::TestParamInfo<Controls>& info) {
                             return info.param == Controls::Finger ? "Finger" : "MouseAndKeys";
                         });

}  // namespace
}  // namespace arc
