// The tutorial race in its real scenes, headless: the guided steps and what each unlocks, the
// step-7 drive that cannot be stopped, the ways through steps 10 to 12, the final race by its
// replay with the one-time reward, crashes, free practice with the keep-practicing question,
// and quitting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Time.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/DiamondHandler.h"
#include "player/SaveHandler.h"
#include "presentation/Language.h"
#include "race/CarBehaviour.h"
#include "race/RaceCountdown.h"
#include "race/TutorialSteps.h"

namespace arc {
namespace {

using State = TutorialDirector::CarState;
using Kind = Analytics::Kind;
// The middle of the race view, clear of the panels and buttons.
constexpr Vec2 RACE_VIEW{540.0f, 700.0f};

class TutorialTest : public ::testing::Test {
public:
    test::TutorialWorld tutorial;
    HeadlessRace& Race() { return tutorial.Race(); }
    TutorialDirector& D() { return *tutorial.Director(); }
    World& W() { return Race().GetWorld(); }
    GameObject* Find(const std::string& name) { return W().Find(name); }
    bool Interactable(const std::string& name) {
        GameObject* o = Find(name);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        return b && b->IsInteractable() && o->ActiveInHierarchy();
    }
    bool Shown(const std::string& name) {
        GameObject* o = Find(name);
        return o && o->ActiveInHierarchy();
    }
    void Press(const std::string& name) {
        GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        Button* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->IsInteractable()) << name;
        b->Press();
        Race().Step();
    }
    void Next() {
        Button* next = D().tutorialCanvas.NextButton();
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(D().tutorialCanvas.Shown());
        next->Press();
        Race().Step();
    }
    std::string CanvasText(size_t index) {
        GameObject* label = D().tutorialCanvas.Get()->Child(0)->Child(index);
        return label->GetComponent<Text>()->text;
    }
    void Queue(std::function<void(InputState&)> e) { Race().Backend().Queue(std::move(e)); }
    void UseTouch(bool touch) {
        Race().Backend().touchSupported = touch;
        Race().Step();
    }
    void Tap(Vec2 at = RACE_VIEW) {
        Queue([at](InputState& s) { s.FingerDown(0, at); });
        Race().Step();
        Queue([at](InputState& s) { s.FingerUp(0, at); });
        Race().Step();
    }
    void PressKey(Key key) {
        Queue([key](InputState& s) { s.KeyDown(key); });
        Race().Step();
        Queue([key](InputState& s) { s.KeyUp(key); });
        Race().Step();
    }
    // From the menu to the given guided step by the next button (and the step-7 drive).
    void GoToStep(int step) {
        Press("FullTutorialButton");
        while (D().tutorialStep < step) {
            if (D().tutorialStep == 7) {
                Press("StopStartButton");
                ASSERT_TRUE(tutorial.StepUntil([&] { return D().tutorialStep == 8; })) << "the step-7 drive ends in the tyres";
            } else {
                ASSERT_NO_FATAL_FAILURE(Next());
            }
        }
        ASSERT_EQ(D().tutorialStep, step);
    }
    Vec2 CarPosition() {
        const Vec3 p = Find("Car")->transform().Position();
        return {p.x, p.y};
    }
    int Count(Kind kind) { return Race().AnalyticsEvents()->Count(kind); }
    // The final race by its replay, up to the first finished page.
    void FinishTheFinalRace() {
        ASSERT_NO_FATAL_FAILURE(GoToStep(14));
        ASSERT_NO_FATAL_FAILURE(Next());
        ASSERT_EQ(D().tutorialStep, TutorialDirector::FINAL_RACE_STEP);
        tutorial.PlayRun(RaceReplay::Load(test::TUTORIAL_REPLAY));
        ASSERT_EQ(D().carState, State::Finished) << "the replay reaches the finish line";
    }
};

// Which buttons take presses at each guided step (back, eye, start/stop, zoom out, zoom in),
// and what the pointer marks.
struct StepCase {
    int step;
    bool back, eye, startStop, zoom;
};

TEST_F(TutorialTest, TheGuidedStepsUnlockTheControlsOneByOneAndPointAtWhatTheyName) {
    EXPECT_TRUE(Shown("TutorialMenuCanvas"));
    EXPECT_FALSE(Shown("ButtonPanel"));
    EXPECT_FALSE(Shown("StatusPanel"));
    const std::vector<StepCase> cases = {
        {2, false, false, false, true},  {3, false, true, false, false}, {4, false, false, true, false},
        {5, true, false, false, false},  {6, true, false, false, false}, {7, true, false, true, false},
        {9, true, false, false, false},  {10, true, false, true, false}, {11, true, false, false, false},
        {12, true, false, true, false},  {13, true, false, false, false}, {14, true, false, false, false},
    };
    Press("FullTutorialButton");
    EXPECT_EQ(Count(Kind::TutorialStart), 1);
    EXPECT_EQ(CanvasText(0), Language::Instance().GetPhrase("TUTORIAL_HEADLINE", "(1 / 14)", ""));
    for (const StepCase& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        ASSERT_NO_FATAL_FAILURE(GoToStep(c.step));
        EXPECT_EQ(CanvasText(0), Language::Instance().GetPhrase("TUTORIAL_HEADLINE", "(" + std::to_string(c.step) + " / 14)", ""));
        EXPECT_EQ(CanvasText(2), Language::Instance().GetPhrase(TutorialStep::TextId(c.step, false)));
        EXPECT_EQ(Interactable("BackButton"), c.back);
        EXPECT_EQ(Interactable("LookAroundButton"), c.eye);
        EXPECT_EQ(Interactable("StopStartButton"), c.startStop);
        EXPECT_EQ(Interactable("ZoomOutButton") || Interactable("ZoomInButton"), c.zoom);
        EXPECT_EQ(Shown("StatusPanel"), c.step >= 6);
        EXPECT_EQ(Shown("HandImage"), c.step == 10);
        // The pointer's tip lies on the middle of what the step names, just above or below it.
        const TutorialStep& shown = TutorialStep::Of(c.step);
        GameObject* pointer = D().tutorialCanvas.Pointer();
        ASSERT_EQ(pointer->ActiveSelf(), !shown.pointAt.empty());
        if (shown.pointAt.empty()) continue;
        Vec2 tip[4], target[4], last[4];
        pointer->rectTransform()->WorldCorners(tip);
        Find(shown.pointAt.front())->rectTransform()->WorldCorners(target);
        Find(shown.pointAt.back())->rectTransform()->WorldCorners(last);
        if (shown.side == TutorialCanvas::PointerSide::AboveRight) {
            // Slanted in from the upper right: the tip on the top edge, right of the middle where
            // the car stands, and the whole arrow clear of the middle.
            const Vec3 tipPoint = pointer->transform().Position();
            const float middle = (target[0].x + target[2].x) / 2.0f;
            EXPECT_GT(tipPoint.x, middle);
            EXPECT_LT(tipPoint.x, target[2].x);
            EXPECT_NEAR(tipPoint.y, target[2].y + 12.0f, 2.0f) << "the tip rests on its top edge";
            for (const Vec2& corner : tip) EXPECT_GT(corner.x, middle) << "the arrow stays off the car's lane";
            continue;
        }
        const float middle = (target[0].x + last[2].x) / 2.0f;
        const float tipX = (tip[0].x + tip[2].x) / 2.0f;
        EXPECT_NEAR(tipX, middle, 2.0f);
        if (shown.side == TutorialCanvas::PointerSide::Above) {
            EXPECT_NEAR(std::min(tip[0].y, tip[2].y), target[2].y + 12.0f, 2.0f) << "the tip rests on its top edge";
        } else {
            EXPECT_NEAR(std::max(tip[0].y, tip[2].y), target[0].y - 12.0f, 2.0f) << "the tip rests under its bottom edge";
        }
    }
    ASSERT_NO_FATAL_FAILURE(Next());
    EXPECT_EQ(D().tutorialStep, TutorialDirector::FINAL_RACE_STEP);
    EXPECT_FALSE(D().tutorialCanvas.Shown());
    EXPECT_TRUE(Interactable("StopStartButton") && Interactable("LookAroundButton") && Interactable("ZoomOutButton"));
}

TEST_F(TutorialTest, AtStepSevenNothingStopsTheCarAndTheCrashLeadsToStepEight) {
    UseTouch(true);
    ASSERT_NO_FATAL_FAILURE(GoToStep(7));
    Next();  // the panel makes way and the step stays
    EXPECT_EQ(D().tutorialStep, 7);
    EXPECT_FALSE(D().tutorialCanvas.Shown());
    Press("StopStartButton");
    ASSERT_TRUE(tutorial.StepUntil([&] { return D().GreenLightStep().has_value(); }));
    const Vec2 start = CarPosition();
    Race().Step(20);
    Tap();
    EXPECT_FALSE(Interactable("StopStartButton")) << "the button stays disabled during the drive";
    D().OnStartStopButtonPressed();
    D().RequestStop();
    UseTouch(false);
    PressKey(Key::Space);
    Queue([](InputState& s) { s.KeyDown(Key::Left); });
    Race().Step(3);
    Queue([](InputState& s) { s.KeyUp(Key::Left); });
    EXPECT_EQ(D().carState, State::AwaitingPlayerStart);
    EXPECT_GT(CarPosition().y, start.y + 1.0f) << "the car drives on";
    ASSERT_TRUE(tutorial.StepUntil([&] { return D().tutorialStep == 8; }, 600));
    EXPECT_NEAR(CarPosition().x, start.x, 0.01f) << "straight into the tyres";
    EXPECT_EQ(D().carState, State::AwaitingPlayerStart);
    EXPECT_TRUE(D().tutorialCanvas.Shown());
}

// Step 10 ends by a tap on the race, the start/stop button, or "Stop" without touch; neither
// that button here nor at step 12 starts a countdown, and the car stays at the start.
struct StopWay {
    const char* name;
    bool touch;
    std::function<void(TutorialTest&)> act;
};

class TutorialStepTen : public TutorialTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialStepTen, EndsByTheWayItNamesWithoutACountdownAndTheStartButtonEndsStepTwelve) {
    const std::vector<StopWay> ways = {
        {"a tap on the race", true, [](TutorialTest& t) { t.Tap(); }},
        {"the start/stop button", true, [](TutorialTest& t) { t.Press("StopStartButton"); }},
        {"Space without touch", false, [](TutorialTest& t) { t.PressKey(Key::Space); }},
        {"a left click on the race without touch", false,
         [](TutorialTest& t) {
             t.Queue([](InputState& s) {
                 s.MouseMove(RACE_VIEW);
                 s.MouseButton(0, true);
             });
             t.Race().Step();
             t.Queue([](InputState& s) { s.MouseButton(0, false); });
             t.Race().Step();
         }},
    };
    const StopWay& way = ways[GetParam()];
    SCOPED_TRACE(way.name);
    UseTouch(way.touch);
    ASSERT_NO_FATAL_FAILURE(GoToStep(10));
    const Vec2 start = CarPosition();
    way.act(*this);
    EXPECT_EQ(D().tutorialStep, 11);
    EXPECT_TRUE(Shown("DirectionArrow"));
    EXPECT_FALSE(Shown("HandImage"));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_EQ(D().tutorialStep, 12);
    Press("StopStartButton");
    EXPECT_EQ(D().tutorialStep, 13);
    Race().Step(300);
    EXPECT_FALSE(Find(RaceCountdown::LIGHT_PANEL_NAME)) << "no countdown";
    EXPECT_FALSE(D().GreenLightStep().has_value() && *D().GreenLightStep() > 0 && D().carState == State::Driving);
    EXPECT_EQ(D().carState, State::AwaitingPlayerStart);
    EXPECT_NEAR(CarPosition().y, start.y, 1e-4f) << "the car stays at the start";
}

INSTANTIATE_TEST_SUITE_P(Ways, TutorialStepTen, ::testing::Range(0, 4));

TEST_F(TutorialTest, AtStepElevenTheArrowSteersByFingerAndByKeysWhileTheCarStands) {
    UseTouch(true);
    ASSERT_NO_FATAL_FAILURE(GoToStep(11));
    const Vec2 start = CarPosition();
    // A swipe to the right, resting before the lift: every move reaches the arrow.
    Vec2 p = RACE_VIEW;
    Queue([p](InputState& s) { s.FingerDown(0, p); });
    Race().Step();
    for (int i = 0; i < 10; ++i) {
        p.x += 20.0f;
        Queue([p](InputState& s) { s.FingerMove(0, p); });
        Race().Step();
    }
    Race().Step(3);
    Queue([p](InputState& s) { s.FingerUp(0, p); });
    Race().Step();
    const float bySwipe = D().controls.steering.turnValue;
    EXPECT_GT(bySwipe, 0.2f) << "a swipe to the right aims right";
    EXPECT_FALSE(Shown("SwipeHand")) << "the hint goes with the first step";
    UseTouch(false);
    Queue([](InputState& s) { s.KeyDown(Key::Left); });
    Race().Step(30);
    Queue([](InputState& s) { s.KeyUp(Key::Left); });
    Race().Step();
    EXPECT_LT(D().controls.steering.turnValue, bySwipe) << "the Left key aims left";
    EXPECT_EQ(D().carState, State::AwaitingPlayerStart);
    EXPECT_NEAR(CarPosition().x, start.x, 1e-4f);
    EXPECT_NEAR(CarPosition().y, start.y, 1e-4f);
    ASSERT_NO_FATAL_FAILURE(Next());
    EXPECT_EQ(D().controls.steering.turnValue, 0.0f) << "step 12 puts the arrow straight again";
    EXPECT_FALSE(Shown("DirectionArrow"));
}

TEST_F(TutorialTest, LookAroundLeftOnAtStepThreeEndsWithTheStep) {
    ASSERT_NO_FATAL_FAILURE(GoToStep(3));
    Press("LookAroundButton");
    EXPECT_TRUE(Shown("EyeImage"));
    ASSERT_NO_FATAL_FAILURE(Next());
    EXPECT_FALSE(Shown("EyeImage"));
    EXPECT_FALSE(D().controls.isLookAroundMode);
    EXPECT_TRUE(Interactable("StopStartButton")) << "step 4 speaks of the start button";
}

TEST_F(TutorialTest, TheFinalRaceWinsWithinItsTurnsAndPaysTheRewardOncePerSave) {
    ASSERT_NO_FATAL_FAILURE(FinishTheFinalRace());
    EXPECT_LE(D().turnsPerformed, TutorialDirector::TURNS);
    EXPECT_EQ(D().turnsLeft, TutorialDirector::TURNS - D().turnsPerformed);
    EXPECT_EQ(CanvasText(2), Language::Instance().GetPhrase("TUTORIAL_TEXT_FINISHED_1"));
    EXPECT_FALSE(Shown("ButtonPanel"));
    ASSERT_NO_FATAL_FAILURE(Next());
    EXPECT_EQ(D().tutorialStep, TutorialDirector::FINISHED_STEP);
    EXPECT_EQ(CanvasText(2), Language::Instance().GetPhrase("TUTORIAL_TEXT_FINISHED_2"));
    EXPECT_TRUE(Shown("PopupReward"));
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 50);
    EXPECT_TRUE(SaveHandler::Instance().GetSaveData().hasReceivedTutorialReward);
    EXPECT_EQ(Count(Kind::TutorialComplete), 1);
    Press("OkButton");
    ASSERT_NO_FATAL_FAILURE(Next());  // "Finish": back to the menu
    Race().Step(2);
    ASSERT_TRUE(Shown("TutorialMenuCanvas"));
    EXPECT_EQ(D().tutorialStep, 0);

    ASSERT_NO_FATAL_FAILURE(FinishTheFinalRace());
    ASSERT_NO_FATAL_FAILURE(Next());
    EXPECT_EQ(CanvasText(2), Language::Instance().GetPhrase("TUTORIAL_TEXT_FINISHED_2"));
    EXPECT_FALSE(Find("PopupReward")) << "no second reward";
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 50);
    EXPECT_EQ(Count(Kind::TutorialComplete), 2);
}

TEST_F(TutorialTest, ACrashInTheFinalRaceShowsItsTextAndNextStartsANewRunOfTenTurns) {
    ASSERT_NO_FATAL_FAILURE(GoToStep(14));
    ASSERT_NO_FATAL_FAILURE(Next());
    Press("StopStartButton");
    ASSERT_TRUE(tutorial.StepUntil([&] { return D().carState == State::Driving; }));
    D().RequestStop();
    D().SteerTo(-1.0f);
    D().RequestRestart();  // hard left into the bushes
    EXPECT_EQ(D().turnsLeft, 9);
    ASSERT_TRUE(tutorial.StepUntil([&] { return D().carState == State::Crashed; }, 1500));
    EXPECT_TRUE(D().tutorialCanvas.Shown());
    EXPECT_EQ(CanvasText(2), Language::Instance().GetPhrase("TUTORIAL_TEXT_CRASHED"));
    EXPECT_FALSE(Interactable("StopStartButton"));
    ASSERT_NO_FATAL_FAILURE(Next());
    EXPECT_FALSE(D().tutorialCanvas.Shown());
    EXPECT_EQ(D().tutorialStep, TutorialDirector::FINAL_RACE_STEP);
    EXPECT_EQ(D().carState, State::AwaitingPlayerStart);
    EXPECT_EQ(D().turnsLeft, 10);
    EXPECT_EQ(Find("TurnsLeftText")->GetComponent<Text>()->text, "10");
    EXPECT_NEAR(CarPosition().y, -7.0f, 1e-4f);
    EXPECT_FALSE(Shown("DirectionArrow"));
    tutorial.PlayRun(RaceReplay::Load(test::TUTORIAL_REPLAY));
    EXPECT_EQ(D().carState, State::Finished) << "the run after a crash is the final race again";
    EXPECT_EQ(CanvasText(2), Language::Instance().GetPhrase("TUTORIAL_TEXT_FINISHED_1"));
}

TEST_F(TutorialTest, FreePracticeAsksToKeepPracticingAfterACrashAndAFinish) {
    Press("PracticeButton");
    EXPECT_EQ(D().tutorialStep, 0);
    EXPECT_TRUE(Shown("ButtonPanel") && Shown("StatusPanel"));
    Press("StopStartButton");
    ASSERT_TRUE(tutorial.StepUntil([&] { return D().carState == State::Crashed; }, 800)) << "straight into the tyres";
    ASSERT_TRUE(Shown("KeepPracticingPopup"));
    EXPECT_FALSE(Shown("ButtonPanel"));
    Press("YesButton");
    EXPECT_FALSE(Find("KeepPracticingPopup"));
    EXPECT_EQ(D().carState, State::AwaitingPlayerStart);
    EXPECT_EQ(D().turnsLeft, 10);
    EXPECT_EQ(D().tutorialStep, 0);
    // A practice run to the finish line asks too; no ends the practice.
    tutorial.PlayRun(RaceReplay::Load(test::TUTORIAL_REPLAY));
    ASSERT_EQ(D().carState, State::Finished);
    ASSERT_TRUE(Shown("KeepPracticingPopup"));
    EXPECT_FALSE(D().tutorialCanvas) << "no tutorial texts in free practice";
    Press("NoButton");
    Race().Step(2);
    EXPECT_TRUE(Shown("TutorialMenuCanvas"));
    EXPECT_EQ(Count(Kind::TutorialComplete), 0);
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 0);
}

// Every turn used and the car on a circle clear of the bushes beside the road: it would go round
// for ever. After a full circle the run ends and says why: free practice asks whether to keep
// practicing, the final race offers a new run of ten turns.
TEST_F(TutorialTest, ARunOutOfTurnsEndsAfterAFullCircleAndSaysWhy) {
    for (const bool finalRace : {false, true}) {
        SCOPED_TRACE(finalRace ? "final race" : "free practice");
        tutorial.Reload();
        if (finalRace) {
            ASSERT_NO_FATAL_FAILURE(GoToStep(14));
            ASSERT_NO_FATAL_FAILURE(Next());
        } else {
            Press("PracticeButton");
        }
        Press("StopStartButton");
        ASSERT_TRUE(tutorial.StepUntil([&] { return D().carState == State::Driving; }));
        while (D().turnsLeft > 1) {
            D().RequestStop();
            D().RequestRestart();
        }
        Race().Step(55);
        D().RequestStop();
        D().SteerTo(-0.9f);
        D().RequestRestart();
        ASSERT_EQ(D().turnsLeft, 0);
        ASSERT_TRUE(tutorial.StepUntil([&] { return D().carState == State::Crashed; }, 800)) << "no endless circling";
        if (finalRace) {
            EXPECT_EQ(CanvasText(2), Language::Instance().GetPhrase("TUTORIAL_TEXT_OUT_OF_TURNS"));
            ASSERT_NO_FATAL_FAILURE(Next());
            EXPECT_EQ(D().carState, State::AwaitingPlayerStart);
            EXPECT_EQ(D().turnsLeft, 10);
        } else {
            ASSERT_TRUE(Shown("KeepPracticingPopup"));
            EXPECT_EQ(Find("KeepPracticingPopup")->FindInSubtree("Headline")->GetComponent<Text>()->text,
                      Language::Instance().GetPhrase("KEEP_PRACTICING_OUT_OF_TURNS"));
        }
    }
}

// Quitting goes back to the tutorial's menu from every state; only the guided tutorial reports
// that it was skipped.
struct QuitCase {
    const char* name;
    int step;  // 0: free practice
    int skipEvents;
};

class TutorialQuit : public TutorialTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(TutorialQuit, QuittingReturnsToTheMenuAndReportsASkipOnlyFromTheGuidedTutorial) {
    const QuitCase& c = GetParam();
    if (c.step == 0) {
        Press("PracticeButton");
        Press("StopStartButton");
        ASSERT_TRUE(tutorial.StepUntil([&] { return D().carState == State::Driving; }));
    } else {
        ASSERT_NO_FATAL_FAILURE(GoToStep(c.step));
    }
    Press("BackButton");
    ASSERT_TRUE(Shown("QuitRacePopup"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Press("YesButton");
    Race().Step(2);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown("TutorialMenuCanvas"));
    EXPECT_EQ(D().tutorialStep, 0);
    EXPECT_EQ(Count(Kind::TutorialSkip), c.skipEvents);
}

INSTANTIATE_TEST_SUITE_P(From, TutorialQuit,
                         ::testing::Values(QuitCase{"FreePractice", 0, 0}, QuitCase{"GuidedStep5", 5, 1},
                                           QuitCase{"GuidedStep12", 12, 1}, QuitCase{"FinalRace", 15, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, TheMenuLeadsBackToTheMainMenuAndTheBackKeyOpensTheQuitQuestion) {
    UseTouch(false);
    ASSERT_NO_FATAL_FAILURE(GoToStep(5));
    PressKey(Key::Escape);
    EXPECT_TRUE(Shown("QuitRacePopup")) << "the back key is the back button once it is enabled";
    Press("NoButton");
    EXPECT_FALSE(Find("QuitRacePopup"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    tutorial.Reload();
    Press("QuitTutorialButton");
    Race().Step(2);
    EXPECT_EQ(W().SceneAt(W().SceneCount() - 1).Name(), "MainMenu");
}

}  // namespace
}  // namespace arc
