// The challenge race director in the real race scene, headless: set-up, flyover, countdown and
// tickets, stops and steering by touch and keys, the goal, crashes, quitting and retrying.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RaceTestCourse.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "presentation/Language.h"
#include "platform/services/FakeRewardedAds.h"
#include "player/RewardedAdHandler.h"
#include "race/ArrowHandler.h"
#include "race/CarBehaviour.h"
#include "race/CarFollower.h"
#include "platform/services/FakeAnalytics.h"
#include "race/RaceRecorder.h"
#include "race/RaceReplayPlayer.h"
#include "race/UiTimer.h"
#include "shell/SceneSwitcher.h"

namespace arc {
namespace {

using State = RaceDirector::CarState;
// The middle of the screen: the input surface, away from every button.
constexpr Vec2 SURFACE{540.0f, 1000.0f};

// Fixture for the real race scene. Input is queued on the backend and takes effect in a later
// Step, so a helper that queues something also has to step before a test can look at the result.
// Load replaces `director`; a test that changes the scene by another route reads
// RaceDirector::Instance() afterwards instead of the member.
class RaceDirectorTest : public ::testing::Test {
protected:
    HeadlessRace& Race() { return *world.race; }
    RaceDirector* Load(const std::string& course) { return director = world.Load(course); }
    void Queue(std::function<void(InputState&)> event) { Race().Backend().Queue(std::move(event)); }
    // Frames until the condition holds (at most `limit`); false when it never did.
    bool StepUntil(const std::function<bool()>& condition, int limit = 2000) {
        // The condition is tested before the first step, so one that already holds costs no frame.
        // The check after the loop covers the state that the last step produced.
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Race().Step();
        }
        return condition();
    }
    bool StepUntilState(State state) {
        // Reads the current instance on every check, not the `director` member, and allows for
        // none, because a scene change can remove the director while the frames run.
        return StepUntil([state] { return RaceDirector::Instance() && RaceDirector::Instance()->carState == state; });
    }
    // Skips the flyover and runs the countdown; the car drives.
    void Start(const std::string& course) {
        // A fatal assertion leaves just this helper, not the test that called it, so a failed
        // start is reported here and the test's own lines still run. Assertions of this kind also
        // need the helper to return void.
        ASSERT_NE(Load(course), nullptr);
        director->InterruptFlyover();
        ASSERT_TRUE(StepUntilState(State::AwaitingPlayerStart));
        director->OnStartStopButtonPressed();
        ASSERT_TRUE(StepUntilState(State::Driving));
    }
    void Touch() {
        // Touch support is switched on a whole frame ahead of the first finger event, so no test
        // mixes the change of input mode with its first press.
        Race().Backend().touchSupported = true;
        Race().Step();
    }
    // The point is captured by value because the queued event can run after this call has
    // returned.
    void FingerDown(Vec2 p = SURFACE) { Queue([p](InputState& s) { s.FingerDown(0, p); }); }
    void FingerUp(Vec2 p) { Queue([p](InputState& s) { s.FingerUp(0, p); }); }
    // A finger that goes down, makes `moves` moves of `step` canvas units, one a frame.
    Vec2 Swipe(int moves, Vec2 step) {
        // The finger stays down at the end. The last position is returned so that the caller can
        // lift the finger exactly there, without adding a further movement, or let it rest first.
        Vec2 p = SURFACE;
        FingerDown(p);
        Race().Step();
        for (int i = 0; i < moves; ++i) {
            p += step;
            Queue([p](InputState& s) { s.FingerMove(0, p); });
            Race().Step();
        }
        return p;
    }
    void Tap() {
        // Press and release go into separate frames, so the race sees the finger down once before
        // it is lifted. There is no movement in between, and so nothing to steer by. The tests use
        // it to stop a driving car.
        FingerDown();
        Race().Step();
        FingerUp(SURFACE);
        Race().Step();
    }
    // Holds the key for exactly one frame. The steering rate test depends on this: one call must
    // give one steering step.
    void PressKey(Key key) {
        Queue([key](InputState& s) { s.KeyDown(key); });
        Race().Step();
        Queue([key](InputState& s) { s.KeyUp(key); });
        Race().Step();
    }
    float TurnValue() const { return director->controls.steering.turnValue; }
    // Dereferences the result without a check, so it suits objects that must exist. Tests that
    // expect an object to be missing call the world's own Find and compare with null.
    GameObject& Find(const std::string& name) { return *Race().GetWorld().Find(name); }
    bool Interactable(const std::string& button) { return Find(button).GetComponent<Button>()->interactable; }
    int Tickets() { return TicketHandler::Instance().GetNumberOfChallengeTickets(); }

    test::RaceWorld world;
    RaceDirector* director = nullptr;
};

TEST_F(RaceDirectorTest, SetUpKeepsTheCoursesOwnFlagsAndFinishLineAndWaitsForTheFlyover) {
    ASSERT_NE(Load("Straight 1"), nullptr);
    EXPECT_EQ(director->carState, State::CourseOverview);
    // The turn count is held twice, as a number in the director and as text in the label; set-up
    // has to bring both to the course's value.
    EXPECT_EQ(director->turnsLeft, 3);
    EXPECT_EQ(Find("TurnsLeftText").GetComponent<Text>()->text, "3");
    // The scene holds flags and finish lines of more than one course. Set-up leaves the A pair on
    // for this course and switches the B pair off.
    EXPECT_TRUE(Find("FlagsA").ActiveSelf());
    EXPECT_FALSE(Find("FlagsB").ActiveSelf());
    EXPECT_TRUE(Find("FinishA").ActiveSelf());
    EXPECT_FALSE(Find("FinishB").ActiveSelf());
    EXPECT_FALSE(Find("DirectionArrow").ActiveSelf());
    EXPECT_FALSE(Find("ResultPanel").ActiveSelf());
    EXPECT_FALSE(Interactable("LookAroundButton"));
    ASSERT_TRUE(StepUntilState(State::AwaitingPlayerStart));
    EXPECT_TRUE(Interactable("LookAroundButton"));
}

TEST_F(RaceDirectorTest, TheFlyoverShowsOncePerCourseUntilAnotherCourseIsRaced) {
    // Counts the frames a fresh load spends in the overview state. The limit of 2000 ends the loop
    // if the flyover never finishes.
    auto framesOfFlyover = [this](const char* course) {
        Load(course);
        int frames = 0;
        while (director->carState == State::CourseOverview && frames < 2000) {
            Race().Step();
            ++frames;
        }
        return frames;
    };
    // The order of the four loads matters: first showing, same course again, a different course,
    // then back to the first. The last load shows the flyover again, so having seen a course once
    // is not enough to skip it for good. At 60 frames a second the two pauses alone take about 120
    // frames, which is why more than 100 means it played.
    const int first = framesOfFlyover("Straight 1");
    EXPECT_GT(first, 100) << "two one-second pauses and the flight";
    EXPECT_LE(framesOfFlyover("Straight 1"), 2) << "the same course again";
    EXPECT_GT(framesOfFlyover("Straight 2"), 100);
    EXPECT_GT(framesOfFlyover("Straight 1"), 100) << "another course came in between";
}

TEST_F(RaceDirectorTest, AtTheGreenLightCoursesAboveThreeSpendOneBlueTicket) {
    struct Case {
        const char* course;
        int spent;
    };
    for (const Case c : {Case{"Straight 3", 0}, Case{"Straight 4", 1}}) {
        const int before = Tickets();
        Start(c.course);
        EXPECT_EQ(before - Tickets(), c.spent) << c.course;
        EXPECT_TRUE(Find("StopStartButton").GetComponent<Button>()->interactable);
        // The spent ticket is shown for a moment, with what is left.
        GameObject& message = Find("TicketUsedText");
        EXPECT_EQ(message.ActiveSelf(), c.spent == 1) << c.course;
        if (c.spent == 1) {
            EXPECT_EQ(message.GetComponent<Text>()->text, Language::Instance().GetPhrase("TICKET_USED_TEXT", std::to_string(Tickets())));
            Race().Step(150);
            EXPECT_FALSE(message.ActiveSelf()) << "gone after two and a half seconds";
        }
    }
}

TEST_F(RaceDirectorTest, QuittingDuringTheCountdownLeavesForTheSelectorWithoutATicket) {
    ASSERT_NE(Load("Straight 4"), nullptr);
    director->InterruptFlyover();
    ASSERT_TRUE(StepUntilState(State::AwaitingPlayerStart));
    // Taken before the start button is pressed, so a ticket spent at any point of the countdown
    // would show in the last comparison.
    const int before = Tickets();
    director->OnStartStopButtonPressed();
    Race().Step(100);
    director->OnBackButtonPressed();
    // The back button freezes the game and waits for an answer. The answer is given through the
    // switcher here, and confirming must set the time scale back to 1, or the scene that follows
    // would stand still.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    RaceDirectorSwitcher::Instance().OnQuitRaceConfirmed();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Race().Step(300);
    EXPECT_EQ(RaceDirector::Instance(), nullptr);
    EXPECT_NE(Race().GetWorld().FindScene("CourseSelector"), nullptr);
    EXPECT_EQ(Tickets(), before);
}

TEST_F(RaceDirectorTest, QuittingWhileDrivingShowsTheFailedResultAndKeepsTheTicketSpent) {
    Start("Straight 4");
    // Read after the green light, so the ticket is already gone from this number. Equality at the
    // end means that quitting neither gives it back nor takes a second one.
    const int after = Tickets();
    director->OnBackButtonPressed();
    const Vec3 frozen = Find("Car").transform().Position();
    Race().Step(30);
    EXPECT_EQ(Find("Car").transform().Position(), frozen) << "the popup freezes the race";
    RaceDirectorSwitcher::Instance().OnQuitRaceConfirmed();
    Race().Step(30);
    // Quitting on the track ends in the same state as a crash and stays in the race scene with the
    // result panel, unlike quitting in the countdown, which goes to the selector.
    EXPECT_EQ(director->carState, State::Crashed);
    EXPECT_TRUE(Find("ResultPanel").ActiveSelf());
    EXPECT_FALSE(Find("ButtonPanel").ActiveSelf());
    EXPECT_EQ(Tickets(), after);
}

// With no turn left, a car on a circle can never reach the line: once it has gone full circle
// since its start the race ends as out of turns, says so on the panel, and a replay of it ends
// the same way. With a turn left the player can still stop, so the circling goes on.
TEST_F(RaceDirectorTest, ACarCirclingWithNoTurnLeftEndsTheRaceAsOutOfTurns) {
    Start("Straight 1");
    director->RequestStop();
    director->SteerTo(-1.0f);
    director->RequestRestart();
    ASSERT_EQ(director->turnsLeft, 2);
    Race().Step(400);  // two and a half circles
    EXPECT_EQ(director->carState, State::Driving) << "a turn is left";

    RaceReplay recorded;
    RaceRecorder::RecordInto([&recorded](const RaceReplay& r) { recorded = r; });
    Start("One Turn 1");
    Race().Step(5);
    director->RequestStop();
    director->SteerTo(-1.0f);
    director->RequestRestart();
    ASSERT_EQ(director->turnsLeft, 0);
    const int64_t restart = director->FixedStepCount();
    ASSERT_TRUE(StepUntilState(State::Crashed));
    RaceRecorder::StopRecording();
    EXPECT_TRUE(director->IsOutOfTurns());
    // A circle of radius 1 / 0.2001 - 3 at 5 units a second: about 126 steps.
    EXPECT_NEAR(static_cast<double>(director->FixedStepCount() - restart), 126.0, 3.0);
    EXPECT_TRUE(Find("ResultPanel").ActiveSelf());
    EXPECT_EQ(Find("ResultHeadline").GetComponent<Text>()->text, Language::Instance().GetPhrase("RESULT_OUT_OF_TURNS"));
    ASSERT_NE(recorded.Ending(), nullptr);
    EXPECT_EQ(recorded.Ending()->kind, ReplayEvent::Kind::OutOfTurns);

    const ReplayOutcome played = RaceReplayPlayer::Play(Race(), RaceReplay::Parse(recorded.Write(), "recorded"));
    EXPECT_EQ(played.ending, "out of turns");
    EXPECT_TRUE(played.matchesRecording);
}

TEST_F(RaceDirectorTest, TheLastTurnIsAllowedAndThenTheStartStopButtonStaysDisabled) {
    Start("One Turn 1");
    Touch();
    Tap();
    ASSERT_EQ(director->carState, State::Stopped);
    // Restarting after the single stop must still work although it uses up the last turn:
    // turnsLeft is then 0 and turnsPerformed 1. From there on a stop is refused, both through the
    // button and through a tap on the surface.
    director->OnStartStopButtonPressed();
    EXPECT_EQ(director->carState, State::Driving);
    EXPECT_EQ(director->turnsLeft, 0);
    EXPECT_EQ(director->turnsPerformed, 1);
    EXPECT_FALSE(Interactable("StopStartButton"));
    Tap();
    EXPECT_EQ(director->carState, State::Driving) << "no turn is left to stop with";
}

TEST_F(RaceDirectorTest, TheDelayLineDropsTheLastTwoMovesOnALiftAndPassesThemAfterARest) {
    struct Case {
        const char* name;
        // Whether the finger lies still for three frames before it is lifted.
        bool rest;
        float expected;  // four moves of 50 units to the right, about 0.1 each
    };
    // Four moves of about 0.1 add up to 0.4. Lifted at once, the last two are still held back and
    // are dropped, which leaves 0.2. After a rest they have been passed on and the full 0.4
    // counts.
    for (const Case c : {Case{"lift", false, 0.2f}, Case{"rest", true, 0.4f}}) {
        Start("Straight 1");
        Touch();
        Tap();
        ASSERT_EQ(director->carState, State::Stopped) << c.name;
        const Vec2 last = Swipe(4, {50.0f, 0.0f});
        if (c.rest) Race().Step(3);
        FingerUp(last);
        Race().Step(3);
        // The tolerance is a fifth of one move, so one move too many or too few fails the test.
        EXPECT_NEAR(TurnValue(), c.expected, 0.02f) << c.name;
        EXPECT_FALSE(Find("SwipeHand").ActiveSelf()) << "the first step hides the hint";
    }
}

TEST_F(RaceDirectorTest, SteeringSaturatesAtBothEndsHoweverLongTheSwipeOrTheKeyPress) {
    for (const float direction : {1.0f, -1.0f}) {
        Start("Straight 1");
        Touch();
        Tap();
        // Each move goes across the arrow near its tip, wherever the tip points by now.
        Vec2 p = SURFACE;
        FingerDown(p);
        Race().Step();
        for (int i = 0; i < 60; ++i) {
            // Turns the arrow's angle in degrees into the direction square to it. At a rotation of
            // 90 degrees, a is 0 and the move is 60 units to the right, or to the left when
            // `direction` is -1. The angle is read anew for each move because the arrow turns as
            // it is steered.
            const float a = (director->controls.hud.arrow->GetArrowRotation(8) - 90.0f) * DEG_TO_RAD;
            p += Vec2{std::cos(a), std::sin(a)} * (60.0f * direction);
            Queue([p](InputState& s) { s.FingerMove(0, p); });
            Race().Step();
        }
        // The finger stays down and rests, so that the moves still held back reach the steering
        // before it is read.
        Race().Step(3);
        EXPECT_EQ(TurnValue(), direction) << "swipe";

        Race().Backend().touchSupported = false;
        // Back to straight, so the key has to cover the whole way to the end by itself. Even at
        // the slower rate of 0.005 a frame, 300 frames would reach 1.5, so the value must be
        // stopped at exactly 1.
        director->SteerTo(0.0f);
        const Key key = direction > 0 ? Key::Right : Key::Left;
        Queue([key](InputState& s) { s.KeyDown(key); });
        Race().Step(300);
        EXPECT_EQ(TurnValue(), direction) << "key";
        Queue([key](InputState& s) { s.KeyUp(key); });
        Race().Step();
    }
}

// The desktop's steering: a key press steps at once, a held key moves on steadily (50 frames of
// 0.02 s: the press's step and 49 frames at the rate), Shift steers finely, Up straightens
// without passing straight ahead; a mouse drag with the left button held is measured across the
// car, 270 canvas units from straight ahead to the tightest circle (a quarter of the canvas).
TEST_F(RaceDirectorTest, KeysStepAtOnceAndSteadilyAndTheMouseDragsInCanvasUnits) {
    using S = RaceSteering;
    struct Case {
        const char* what;
        float from;
        Key key;
        bool shift;
        int framesHeld;
        float to;
    };
    const Case cases[] = {
        {"a tap of Right", 0.0f, Key::Right, false, 1, S::KEY_TAP_STEP},
        {"a tap of A", 0.5f, Key::A, false, 1, 0.5f - S::KEY_TAP_STEP},
        {"a fine tap", 0.0f, Key::D, true, 1, S::FINE_KEY_TAP_STEP},
        {"Up towards straight", -0.3f, Key::Up, false, 1, -0.3f + S::KEY_TAP_STEP},
        {"Up stops at straight", 0.02f, Key::W, false, 1, 0.0f},
        {"Right held for a second", 0.0f, Key::Right, false, 50, S::KEY_TAP_STEP + 49 * S::KEY_RATE * 0.02f},
        {"a fine key held", 0.0f, Key::Right, true, 50, S::FINE_KEY_TAP_STEP + 49 * S::FINE_KEY_RATE * 0.02f},
    };
    Start("Straight 1");
    PressKey(Key::Space);
    ASSERT_EQ(director->carState, State::Stopped);
    for (const Case& c : cases) {
        director->SteerTo(c.from);
        const Key key = c.key;
        const bool shift = c.shift;
        Queue([key, shift](InputState& s) {
            if (shift) s.KeyDown(Key::LeftShift);
            s.KeyDown(key);
        });
        Race().Step(c.framesHeld);
        Queue([key](InputState& s) {
            s.KeyUp(key);
            s.KeyUp(Key::LeftShift);
        });
        Race().Step();
        EXPECT_NEAR(TurnValue(), c.to, 1e-4f) << c.what;
    }

    for (const bool shift : {false, true}) {
        director->SteerTo(0.0f);
        const Vec2 start = SURFACE;
        Queue([start](InputState& s) { s.MouseMove(start); });
        Race().Step();
        Queue([shift](InputState& s) {
            if (shift) s.KeyDown(Key::LeftShift);
            s.MouseButton(0, true);
        });
        Race().Step();
        for (int i = 1; i <= 27; ++i) {
            const Vec2 at = start + Vec2{10.0f * static_cast<float>(i), 0.0f};
            Queue([at](InputState& s) { s.MouseMove(at); });
            Race().Step();
        }
        Queue([](InputState& s) {
            s.MouseButton(0, false);
            s.KeyUp(Key::LeftShift);
        });
        Race().Step();
        EXPECT_NEAR(TurnValue(), shift ? S::FINE_MOUSE_SHARE : 1.0f, 1e-4f) << (shift ? "fine mouse" : "mouse");
    }
    PressKey(Key::Return);
    EXPECT_EQ(director->carState, State::Driving) << "Drive restarts";
    EXPECT_EQ(director->turnsPerformed, 1);
}

TEST_F(RaceDirectorTest, AFinishedLapIsRoundedCountsItsFlagAndFillsTheResultPanel) {
    Start("Straight 1");
    ASSERT_TRUE(StepUntilState(State::Finished));
    ASSERT_TRUE(director->FinishedLap().has_value());
    const CourseLapStatistics lap = *director->FinishedLap();
    EXPECT_EQ(lap.flagsCollected, 1) << "FlagsB is not the course's";
    EXPECT_EQ(lap.turnsUsed, 0);
    // The tolerance of 0.05 seconds is three frames at 60 a second.
    EXPECT_NEAR(lap.lapTime, 2.8f, 0.05f) << "14 units at 5 units a second";
    // Rounding a time that is already rounded leaves it unchanged, so equality shows that the
    // stored time went through RoundLapTime.
    EXPECT_EQ(lap.lapTime, RaceDirector::RoundLapTime(lap.lapTime));
    EXPECT_EQ(Find("FlagsCollectedText").GetComponent<Text>()->text, "1");
    EXPECT_TRUE(Find("ResultPanel").ActiveSelf());
    EXPECT_EQ(Find("ChallengeSummary").ChildCount(), 3u);
    Race().Step(25);
    EXPECT_EQ(Find("ResultContent").rectTransform()->anchoredPosition.y, 0.0f) << "the panel has slid in";
    const FakeAnalytics& analytics = *Race().AnalyticsEvents();
    EXPECT_EQ(analytics.Count(AnalyticsEvent::Kind::LevelStart), 1);
    const AnalyticsEvent* complete = analytics.Last(AnalyticsEvent::Kind::LevelComplete);
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->level, "Straight 1");
    // The event must carry the rounded time from the lap, the same value the result is built on,
    // not a raw timer reading.
    EXPECT_EQ(complete->data, (AnalyticsData{{"clearedChallenges", 3}, {"time", lap.lapTime}, {"turns", 0}, {"flags", 1}}));
}

TEST_F(RaceDirectorTest, AfterACrashTheGoalChangesNothingAndAfterTheGoalACrashChangesNothing) {
    Start("Crash 1");
    ASSERT_TRUE(StepUntilState(State::Crashed));
    // The crossing is sent by hand through the switcher, since a crashed car does not get to the
    // line. The first outcome stands: the state stays and no lap is recorded.
    RaceDirectorSwitcher::Instance().OnCrossedGoalLine();
    EXPECT_EQ(director->carState, State::Crashed);
    EXPECT_FALSE(director->FinishedLap().has_value());

    Start("Straight 1");
    ASSERT_TRUE(StepUntilState(State::Finished));
    // A copy, so that a second crossing that overwrote the director's lap would show in the
    // comparison below.
    const CourseLapStatistics lap = *director->FinishedLap();
    RaceDirectorSwitcher::Instance().OnCrashedIntoObstacle();
    RaceDirectorSwitcher::Instance().OnCrossedGoalLine();
    EXPECT_EQ(director->carState, State::Finished);
    EXPECT_EQ(director->FinishedLap()->lapTime, lap.lapTime);
}

// A closed circuit's car starts just past its finish line: on a course that names its midway
// gate the line counts only after the gate, so turning round at the start finishes nothing.
TEST_F(RaceDirectorTest, ACourseWithAMidwayGateFinishesOnlyAfterTheGate) {
    Start("Gated Early");
    ASSERT_TRUE(StepUntilState(State::Finished)) << "gate at y = 10, line at y = 15";
    EXPECT_FALSE(Find("GateLate").ActiveSelf()) << "the other course's gate is switched off";

    Start("Gated Late");
    // Three crossings are tried on this course: this one at the start, the car's own at y = 15
    // while the gate at y = 20 is still ahead, and one by hand after the gate. The last is the one
    // that finishes.
    RaceDirectorSwitcher::Instance().OnCrossedGoalLine();
    EXPECT_EQ(director->carState, State::Driving) << "the line before the gate";
    Race().Step(260);  // past the line (3 s) and through the gate at y = 20 (4 s)
    EXPECT_EQ(director->carState, State::Driving);
    EXPECT_TRUE(director->hasPassedMidwayPoint);
    RaceDirectorSwitcher::Instance().OnCrossedGoalLine();
    EXPECT_EQ(director->carState, State::Finished);

    Start("Straight 1");
    ASSERT_TRUE(StepUntilState(State::Finished)) << "a course without a gate: the first crossing";
}

TEST_F(RaceDirectorTest, RetryWithoutTicketsReloadsCoursesUpToThreeAndOffersTicketsAbove) {
    struct Case {
        const char* course;
        bool reloads;
    };
    for (const Case c : {Case{"Crash 3", true}, Case{"Crash 4", false}}) {
        Start(c.course);
        ASSERT_TRUE(StepUntilState(State::Crashed));
        while (Tickets() > 0) TicketHandler::Instance().UseChallengeTicket();
        // Tickets are used up after the start and not before, because a course above three spends
        // one at the green light. The id is kept rather than the pointer, since a new director
        // could lie at the old one's address.
        const ObjectId before = director->Id();
        director->OnResetCourse();
        Race().Step(2);
        world.EnsureDirector();
        ASSERT_NE(RaceDirector::Instance(), nullptr);
        // Both outcomes are checked in both cases: a reload gives a director with another id and
        // no popup, an offer keeps the same director and shows the popup.
        EXPECT_EQ(RaceDirector::Instance()->Id() != before, c.reloads) << c.course;
        EXPECT_EQ(Race().GetWorld().Find("OutOfTicketsPopup") != nullptr, !c.reloads) << c.course;
    }
}

TEST_F(RaceDirectorTest, TheOutOfTicketsOfferPrefersAVideoThenTicketsThenDiamonds) {
    struct Case {
        bool videoReady;
        int diamonds;
        const char* phrase;
    };
    // A ready video wins even with no diamonds. Without one, 30 diamonds are just enough to be
    // offered tickets, and 29 lead to the offer of diamonds.
    const Case cases[] = {{true, 0, "OUT_OF_TICKETS_AD_REWARD"},
                          {false, 30, "OUT_OF_TICKETS_BUY_TICKETS"},
                          {false, 29, "OUT_OF_TICKETS_BUY_DIAMONDS"}};
    for (const Case& c : cases) {
        Start("Crash 4");
        FakeRewardedAds& ads = *Race().Ads();
        ads.SetReady(RewardedAdHandler::blueTicketAdId, c.videoReady);
        ads.AnswerNext(RewardedAds::ShowResult::Skipped);
        ASSERT_TRUE(StepUntilState(State::Crashed));
        while (Tickets() > 0) TicketHandler::Instance().UseChallengeTicket();
        SaveHandler::Instance().GetSaveData().diamondsCount = c.diamonds;
        director->OnResetCourse();
        Race().Step();
        GameObject* popup = Race().GetWorld().Find("OutOfTicketsPopup");
        ASSERT_NE(popup, nullptr) << c.phrase;
        // The text and the button are reached by child position, so a change in the order of the
        // popup's children has to be followed here.
        EXPECT_EQ(popup->Child(0)->Child(2)->GetComponent<Text>()->text,
                  Language::Instance().GetPhrase(c.phrase, c.videoReady ? "2" : nullptr, nullptr));
        if (c.videoReady) {
            popup->Child(0)->Child(3)->Child(0)->GetComponent<Button>()->Press();
            Race().Step(3);
            EXPECT_EQ(ads.shows.size(), 1u);
            EXPECT_EQ(Race().GetWorld().Find("OutOfTicketsPopup"), nullptr) << "the action closes the offer";
            // The skipped video has already produced one message. Sending the failure event again
            // by hand would add a second if the offer were still subscribed, so a count of exactly
            // one shows that it has let go.
            RewardedAdHandler::Instance().subscriptionService.SendSubscriptionEvent(RewardedAdHandler::EVENT_REWARD_FAILED);
            Race().Step();
            int messages = 0;
            for (size_t i = 0; i < Find("Canvas").ChildCount(); ++i) messages += Find("Canvas").Child(i)->Name() == "PopupMessage";
            EXPECT_EQ(messages, 1) << "after the skip the offer stops listening";
        }
    }
}

TEST_F(RaceDirectorTest, TheResultButtonsLeaveForScenesThatExistAndOtherwiseStay) {
    Start("Crash 1");
    ASSERT_TRUE(StepUntilState(State::Crashed));
    director->OnMainMenu();  // the test world has no "MainMenu"
    Race().Step(2);
    ASSERT_EQ(RaceDirector::Instance(), director) << "a scene that cannot be read is not switched to";
    director->OnChooseCourse();
    Race().Step(2);
    EXPECT_EQ(RaceDirector::Instance(), nullptr);
    EXPECT_NE(Race().GetWorld().FindScene("CourseSelector"), nullptr);
}

TEST_F(RaceDirectorTest, StartingStraightIntoACourseLoadsItsRaceAndRefusesAnUnknownOne) {
    std::string error;
    // A name that is not found must return false and fill in the error; the same string is then
    // reused for the good call, where it explains a failure.
    EXPECT_FALSE(StartCourseRace("Nowhere 9", error));
    EXPECT_EQ(error, "no course named 'Nowhere 9'");
    ASSERT_TRUE(StartCourseRace("Straight 2", error)) << error;
    Race().Step();
    // This route does not pass through Load, so the `director` member is not set and the instance
    // is read directly.
    world.EnsureDirector();
    ASSERT_NE(RaceDirector::Instance(), nullptr);
    EXPECT_EQ(*RaceDirector::Instance()->currentCourseData->name, "Straight 2");
    EXPECT_EQ(RaceDirectorSwitcher::Instance().CurrentRaceType(), RaceDirectorSwitcher::RaceType::Challenge);
}

TEST_F(RaceDirectorTest, LookAroundDragsTheViewInsteadOfSteering) {
    Start("Straight 1");
    Touch();
    Tap();
    director->OnEyeButtonPressed();
    EXPECT_TRUE(director->controls.isLookAroundMode);
    EXPECT_TRUE(Find("EyeImage").ActiveSelf());
    EXPECT_FALSE(Interactable("StopStartButton"));
    const Vec3 camera = Camera::Main()->transform().Position();
    const float perUnit = 2.0f * Camera::Main()->orthographicSize / Screen::CANVAS_HEIGHT;
    const Vec2 last = Swipe(5, {40.0f, 0.0f});
    FingerUp(last);
    Race().Step();
    EXPECT_EQ(TurnValue(), 0.0f);
    EXPECT_NEAR(Camera::Main()->transform().Position().x, camera.x - 5 * 40.0f * perUnit, 1e-3f) << "like a map";
    director->OnEyeButtonPressed();
    EXPECT_TRUE(Interactable("StopStartButton"));
    EXPECT_EQ(director->controls.cameraXPosAtStop, Camera::Main()->transform().Position().x);

    // With the mouse too, before the first start as well; leaving the mode eases the view back
    // to the camera start.
    Race().Backend().touchSupported = false;
    ASSERT_NE(Load("Straight 2"), nullptr);
    director->InterruptFlyover();
    ASSERT_TRUE(StepUntilState(State::AwaitingPlayerStart));
    Race().Step(5);
    const Vec3 start = Camera::Main()->transform().Position();
    director->OnEyeButtonPressed();
    Queue([](InputState& s) { s.MouseMove(SURFACE); });
    Race().Step();
    Queue([](InputState& s) { s.MouseButton(0, true); });
    Race().Step();
    Queue([](InputState& s) { s.MouseMove(SURFACE + Vec2{-300.0f, 0.0f}); });
    Race().Step();
    Queue([](InputState& s) { s.MouseButton(0, false); });
    Race().Step();
    EXPECT_GT(Camera::Main()->transform().Position().x, start.x + 1.0f) << "the mouse drags the map";
    director->OnEyeButtonPressed();
    Race().Step(60);
    EXPECT_NEAR(Camera::Main()->transform().Position().x, start.x, 0.01f) << "back at the start";
}

// While the car stands, the whole previewed arc and the road past its tip stay in the part of
// the view the panels leave free, whatever the steering; the view eases there (no jump at a
// step), zooming out if it must, and back to the player's size once the car drives.
TEST_F(RaceDirectorTest, WhileStoppedTheWholeArcAndTheRoadPastItsTipStayClearOfThePanels) {
    Start("Straight 1");
    Race().Step(10);
    director->RequestStop();
    Camera& camera = *Camera::Main();
    const CarFollower& follower = *director->controls.hud.carFollower;
    ASSERT_GT(follower.insets.top, 0.1f);
    ASSERT_GT(follower.insets.bottom, 0.1f);
    const float chosen = camera.orthographicSize;
    for (const float value : {-1.0f, 0.4f, 1.0f, -0.2f, 0.0f}) {
        const Vec3 before = camera.transform().Position();
        director->SteerTo(value);
        const ArrowHandler& arrow = *director->controls.hud.arrow;
        const Vec3 tip = arrow.GetArrowPosition(arrow.numberOfParts - 1);
        Race().Step();
        const float moved = Vec3::Distance(camera.transform().Position(), before);
        Race().Step(60);
        if (follower.IsEasing()) ADD_FAILURE() << value << ": the view has settled";
        EXPECT_LT(moved, Vec3::Distance(camera.transform().Position(), before) + 1e-4f) << value << ": eased, not jumped";
        for (int i = 0; i < arrow.numberOfParts; ++i) {
            const Vec3 v = camera.WorldToViewportPoint(arrow.GetArrowPosition(i));
            EXPECT_GT(v.y, follower.insets.bottom) << value << " part " << i;
            EXPECT_LT(v.y, 1.0f - follower.insets.top) << value << " part " << i;
            EXPECT_GT(v.x, 0.0f) << value << " part " << i;
            EXPECT_LT(v.x, 1.0f) << value << " part " << i;
        }
        const Vec3 t = camera.WorldToViewportPoint(tip);
        EXPECT_GT(t.y, follower.insets.bottom) << value << " tip";
        EXPECT_GE(camera.orthographicSize, chosen) << value;
    }
    director->RequestRestart();
    Race().Step(60);
    EXPECT_NEAR(camera.orthographicSize, chosen, 0.01f) << "driving, the player's size again";
}

TEST_F(RaceDirectorTest, ZoomButtonsAreEnabledOnlyWithinTheirLimits) {
    Start("Straight 1");
    Camera* camera = Camera::Main();
    for (int press = 0; press < 6; ++press) {
        director->OnZoomOutButtonPressed();
        Race().Step(40);
    }
    EXPECT_GE(camera->orthographicSize, CarFollower::ZOOM_OUT_LIMIT);
    EXPECT_FALSE(Interactable("ZoomOutButton"));
    EXPECT_TRUE(Interactable("ZoomInButton"));
    for (int press = 0; press < 7; ++press) {
        director->OnZoomInButtonPressed();
        Race().Step(40);
    }
    EXPECT_LE(camera->orthographicSize, 8.0f);
    EXPECT_GT(camera->orthographicSize, 7.9f) << "the last step passes the limit by one frame at most";
    EXPECT_FALSE(Interactable("ZoomInButton"));
}

}  // namespace
}  // namespace arc
