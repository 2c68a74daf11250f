// The championship race director in the real race scene "ChampionshipRace", headless, on a
// straight test course: laps through the midway gate, the final's clock, the green ticket,
// crashes and quits before and after the green light (and what the quit question says), and
// the computer drivers' times shown before and after the player's final.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "championship/ChampionshipComponents.h"
#include "championship/ChampionshipScreenComponents.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipHeatReplay.h"
#include "championship/ChampionshipRaceDirector.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"
#include "player/TicketHandler.h"
#include "presentation/Language.h"
#include "presentation/PresentationComponents.h"
#include "race/CourseFlyoverHandler.h"
#include "race/RaceCameraComponents.h"
#include "race/RaceCarComponents.h"
#include "race/RaceDirectorComponents.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/RaceDisplayComponents.h"
#include "race/RaceHeadless.h"
#include "race/RaceRecorder.h"
#include "race/RaceReplay.h"
#include "race/UiTimer.h"

namespace arc {
namespace {

using State = ChampionshipRaceDirector::CarState;
using Status = ChampionshipStatus::ChampionshipState;

// The car starts at (0, 0). Heading up (event 1) it passes the midway gate at y = 10 and the
// finish line at y = 15 (3 s at speed 5); heading down (event 2) it hits the wall at y = -3.
// The other gate and line of the scene belong to another circuit.
const char* SCENE = R"(<scene name="test/champ-straight">
  <object name="Flags"><object name="FlagSet1"><object name="Flag" position="0 6"><Collider2D size="1 1" isTrigger="true"/></object></object></object>
  <object name="FinishLines">
    <object name="FinishLine1" position="0 15"><Collider2D size="40 1" isTrigger="true"/><FinishLine/></object>
    <object name="FinishLine2" position="0 5"><Collider2D size="40 1" isTrigger="true"/><FinishLine/></object>
  </object>
  <object name="MidwayPoints">
    <object name="MidwayPoint1" position="0 10"><Collider2D size="40 1" isTrigger="true"/><MidwayPoint/></object>
    <object name="MidwayPoint2" position="0 2"><Collider2D size="40 1" isTrigger="true"/><MidwayPoint/></object>
  </object>
  <object name="Wall" position="0 -3"><Collider2D size="40 1"/><CrashCollider/></object>
</scene>)";

std::string Event(int number, int rotation) {
    return "<course id=\"e" + std::to_string(number) + "\"><name>COURSE_MARSH</name><number>" + std::to_string(number) +
           "</number><scenePath>test/champ-straight</scenePath><maxTurnsQual>3</maxTurnsQual><maxTurnsFinal>4</maxTurnsFinal>"
           "<rankTimesQual times=\"30|31|32|33|34|35|36\"/><rankTimesFinal times=\"30|31|32|33|34|35|36\"/>"
           "<car speed=\"5\" startX=\"0\" startY=\"0\" startRotation=\"" + std::to_string(rotation) + "\"/>"
           "<cameraSetting startX=\"0\" startY=\"2\" minX=\"-60\" minY=\"-60\" maxX=\"60\" maxY=\"60\"/>"
           "<flyoverPoints><point x=\"0\" y=\"8\"/></flyoverPoints>"
           "<gameObjects finishline=\"FinishLine1\" midwayPoint=\"MidwayPoint1\"/></course>";
}

std::string Catalogue() {
    std::string drivers;
    for (int rank = 1; rank <= 7; ++rank)
        drivers += "<driver name=\"DRIVER_KV6_" + std::to_string(rank) + "\" rank=\"" + std::to_string(rank) + "\" variation=\"0\"/>";
    return "<championships><championship id=\"1\"><name>CHAMPIONSHIP_KV6_SERIES</name>"
           "<prizeMoney rank=\"8|7|6|5|4|3|2|1\" cleanRace=\"1\" unusedTurns=\"1\"/>"
           "<lapsQualification>1</lapsQualification><lapsFinal>2</lapsFinal><rewards rank=\"3|2|1\"/><driverList>" +
           drivers + "</driverList><courseList>" + Event(1, 0) + Event(2, 180) + "</courseList></championship></championships>";
}

class ChampionshipRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuietBelow(LogLevel::Error);
        Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_DATA_DIR);
        Language::Reset();
        RegisterEngineComponents();
        RegisterUiComponents();
        RegisterPresentationComponents();
        RegisterRaceCarComponents();
        RegisterRaceCameraComponents();
        RegisterRaceDisplayComponents();
        RegisterRaceDirectorComponents();
        RegisterChampionshipComponents();
        RegisterChampionshipScreenComponents();
        RaceDirectorSwitcher::Reset();
        CourseFlyoverHandler::Reset();
        Screen::SetWindowPixelSize(540, 960);
        race = std::make_unique<HeadlessRace>();
        race->GetWorld().Library().AddDocument("test/champ-straight", SCENE);
        race->GetWorld().Library().AddDocument("Championship", "<scene name=\"Championship\"/>");
        ChampionshipHandler::InstallFrom(Catalogue());
    }
    void TearDown() override {
        race.reset();
        ChampionshipHandler::Reset();
        RaceDirectorSwitcher::Reset();
        CourseFlyoverHandler::Reset();
        Language::Reset();
        Debug::SetQuietBelow(LogLevel::Info);
    }

    // The heat of that event: 1 to 3 qualifying, 4 the final (with that best qualifying time).
    ChampionshipRaceDirector* Load(int eventNumber, int heat, float qualifying = -1.0f) {
        std::string error;
        ReplayHeat h{"1", eventNumber, heat, qualifying};
        if (!ChampionshipHeatReplay::PrepareHeat(h, error) || !ChampionshipHeatReplay::LoadHeat(*race, error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        return director = ChampionshipRaceDirector::Instance();
    }
    bool StepUntil(const std::function<bool()>& condition, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            race->Step();
        }
        return condition();
    }
    bool StepUntilState(State state, int limit = 3000) {
        return StepUntil([state] { return ChampionshipRaceDirector::Instance() && ChampionshipRaceDirector::Instance()->carState == state; },
                         limit);
    }
    // Frames spent in a state from now on (at most `limit`).
    int FramesIn(State state, int limit = 4000) {
        int frames = 0;
        while (frames < limit && director->carState == state) {
            race->Step();
            ++frames;
        }
        return frames;
    }
    void SkipToStart() {
        director->InterruptFlyover();
        ASSERT_TRUE(StepUntilState(State::AwaitingPlayerStart));
    }
    void Drive() {
        SkipToStart();
        director->OnStartStopButtonPressed();
        ASSERT_TRUE(StepUntilState(State::Driving));
    }
    int GreenTickets() { return TicketHandler::Instance().GetNumberOfCareerTickets(); }
    ChampionshipStatus& Progress() { return ChampionshipHandler::Instance().GetCurrentStatus(); }
    std::string Label(const char* name) {
        GameObject* o = race->GetWorld().Find(name);
        Text* text = o ? o->GetComponent<Text>() : nullptr;
        return text ? text->text : "?";
    }

    std::string QuitQuestionMessage() {
        GameObject* popup = race->GetWorld().Find("QuitRacePopup");
        GameObject* message = popup ? popup->FindInSubtree("Message") : nullptr;
        Text* text = message ? message->GetComponent<Text>() : nullptr;
        return text ? text->text : "?";
    }

    std::unique_ptr<HeadlessRace> race;
    ChampionshipRaceDirector* director = nullptr;
};

TEST_F(ChampionshipRaceTest, AQualifyingLapCountsOnlyAfterTheMidwayGateAndCostsOneGreenTicket) {
    ASSERT_NE(Load(1, 1), nullptr);
    EXPECT_EQ(director->carState, State::CourseOverview);
    EXPECT_EQ(Label("TurnsLeftText"), "3");
    EXPECT_EQ(Label("LapText"), "1 / 1");
    EXPECT_EQ(Label("TextPanelLabel"), "Qualifying heat\u00a01");
    const int tickets = GreenTickets();
    SkipToStart();
    EXPECT_EQ(GreenTickets(), tickets) << "nothing is spent before the green light";
    director->OnStartStopButtonPressed();
    ASSERT_TRUE(StepUntilState(State::Driving));
    EXPECT_EQ(GreenTickets(), tickets - 1);
    director->OnCrossedGoalLine();
    EXPECT_EQ(director->carState, State::Driving) << "a finish line crossed before the midway gate is no lap";
    ASSERT_TRUE(StepUntil([&] { return director->HasRegisteredResult(); }, 400));
    EXPECT_EQ(director->GetHeatEnding(), ChampionshipRaceDirector::HeatEnding::Finished);
    EXPECT_NEAR(director->roundedLapTime, 2.8f, 0.1f) << "the nose reaches the line (y 15, 1 thick) after 14 units";
    const ChampionshipEvent& event = *director->currentEvent;
    EXPECT_EQ(event.qualHeat1Result, director->roundedLapTime);
    EXPECT_EQ(event.driversQualifyingResults.size(), 7u) << "drawn at the finish";
    EXPECT_EQ(event.GetQualifyingPosition(), 1);
    EXPECT_EQ(Progress().GetState(), Status::QualHeat2);
    EXPECT_EQ(director->carState, State::Finished);
    EXPECT_EQ(GreenTickets(), tickets - 1) << "one ticket a heat";
    director->OnCrashedIntoObstacle();
    director->OnQuitRaceConfirmed();
    EXPECT_EQ(Progress().GetState(), Status::QualHeat2) << "a heat registers once";
}

TEST_F(ChampionshipRaceTest, ReturnAtTheStartStartsTheCountdownLikeTheStartButton) {
    ASSERT_NE(Load(1, 1), nullptr);
    SkipToStart();
    race->Backend().Queue([](InputState& s) { s.KeyDown(Key::Return); });
    race->Step();
    race->Backend().Queue([](InputState& s) { s.KeyUp(Key::Return); });
    EXPECT_TRUE(StepUntilState(State::Driving)) << "the countdown ran to the green light";
}

TEST_F(ChampionshipRaceTest, TheFinalsClockStartsAtTheBestQualifyingTime) {
    ASSERT_NE(Load(1, 4, 62.40f), nullptr);
    EXPECT_EQ(Label("LapText"), "1 / 2");
    EXPECT_FLOAT_EQ(director->controls.hud.uiTimer.Get()->GetElapsedTime(), 62.40f);
    Drive();
    director->OnCrossedMidwayPoint();
    director->OnCrossedGoalLine();
    EXPECT_EQ(director->currentLap, 2);
    EXPECT_EQ(Label("LapText"), "2 / 2");
    director->OnCrossedGoalLine();
    EXPECT_EQ(director->currentLap, 2) << "no second lap without the gate";
    director->OnCrossedMidwayPoint();
    director->controls.hud.uiTimer.Get()->elapsedTime = 125.73f;
    director->OnCrossedGoalLine();
    ASSERT_TRUE(director->HasRegisteredResult());
    const ChampionshipEvent& event = *director->currentEvent;
    EXPECT_FLOAT_EQ(event.finalHeatResult, 63.33f);
    EXPECT_NEAR(event.GetDriverFinalResult(ChampionshipEvent::DRIVER_PLAYER), 125.73f, 0.001f);
    EXPECT_TRUE(event.IsCleanFinalRace());
    EXPECT_TRUE(event.HasUnusedTurnsFinalRace());
    EXPECT_EQ(Progress().GetCurrentEventNumber(), 2) << "the next event opens with the result";
    EXPECT_EQ(Progress().GetState(), Status::QualHeat1);
}

TEST_F(ChampionshipRaceTest, QuittingBeforeTheGreenLightRegistersNothingAndAfterItTheSlowestPlusOne) {
    const struct {
        const char* when;
        std::function<void()> reach;
        bool registers;
    } cases[] = {
        {"during the flyover", [] {}, false},
        {"while the start button pulses", [this] { SkipToStart(); }, false},
        {"in the countdown",
         [this] {
             SkipToStart();
             director->OnStartStopButtonPressed();
             race->Step(60);
         },
         false},
        {"after the green light", [this] { Drive(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ASSERT_NE(Load(1, 1), nullptr);
        const int tickets = GreenTickets();
        c.reach();
        const int ticketsBeforeQuit = GreenTickets();
        director->OnBackButtonPressed();
        EXPECT_EQ(Time::TimeScale(), 0.0f) << "the quit question holds the race";
        race->Step();  // the question's first frame: its labels have translated themselves
        EXPECT_EQ(QuitQuestionMessage(), Language::Instance().GetPhrase(c.registers ? "QUIT_HEAT_TEXT" : "QUIT_RACE_TEXT"))
            << "the question says whether the heat would count";
        director->OnQuitRaceConfirmed();
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        const ChampionshipEvent& event = *ChampionshipHandler::Instance().GetCurrentEvent();
        if (c.registers) {
            EXPECT_EQ(director->GetHeatEnding(), ChampionshipRaceDirector::HeatEnding::Quit);
            EXPECT_FLOAT_EQ(event.qualHeat1Result, 36.0f + 1.0f) << "the slowest computer driver plus a second";
            EXPECT_EQ(Progress().GetState(), Status::QualHeat2);
            EXPECT_EQ(GreenTickets(), tickets - 1) << "the ticket of the green light is not given back";
            EXPECT_EQ(director->carState, State::Finished) << "the result at once";
        } else {
            EXPECT_EQ(event.qualHeat1Result, -1.0f);
            EXPECT_EQ(Progress().GetState(), Status::QualHeat1);
            EXPECT_EQ(GreenTickets(), ticketsBeforeQuit);
            EXPECT_EQ(GreenTickets(), tickets);
            race->Step();
            EXPECT_EQ(ChampionshipRaceDirector::Instance(), nullptr) << "back to the championship hub";
            EXPECT_NE(race->GetWorld().FindScene("Championship"), nullptr);
        }
    }
}

TEST_F(ChampionshipRaceTest, ACrashBeforeAnyComputerTimeDrawsThemFirst) {
    ASSERT_NE(Load(2, 1), nullptr);
    EXPECT_TRUE(ChampionshipHandler::Instance().GetCurrentEvent()->driversQualifyingResults.empty());
    Drive();
    ASSERT_TRUE(StepUntil([&] { return director->HasRegisteredResult(); }, 200));
    EXPECT_EQ(director->GetHeatEnding(), ChampionshipRaceDirector::HeatEnding::Crashed);
    const ChampionshipEvent& event = *director->currentEvent;
    EXPECT_EQ(event.driversQualifyingResults.size(), 7u);
    EXPECT_FLOAT_EQ(event.qualHeat1Result, 37.0f);
    EXPECT_EQ(event.GetQualifyingPosition(), 8);
    director->OnCrossedMidwayPoint();
    director->OnCrossedGoalLine();
    EXPECT_FLOAT_EQ(event.qualHeat1Result, 37.0f) << "the finish line after a crash does nothing";
    EXPECT_EQ(Progress().GetState(), Status::QualHeat2);
}

// With no turn left the car is on its last circle. A full circle that counts no lap ends the
// heat as out of turns, counted like a crash (the slowest time plus a second), and the result
// screen says why; the replay of it ends the same way. A circle that crosses the midway gate and
// the line still counts its laps and finishes the heat.
TEST_F(ChampionshipRaceTest, WithNoTurnLeftOnlyACircleThatCountsNoLapEndsTheHeatAsOutOfTurns) {
    const auto useTurnsAtTheStart = [this](int turns) {
        for (int i = 0; i < turns; ++i) {
            director->RequestStop();
            director->RequestRestart();
        }
    };
    RaceReplay recorded;
    RaceRecorder::RecordInto([&recorded](const RaceReplay& r) { recorded = r; });
    ASSERT_NE(Load(1, 1), nullptr);
    Drive();
    useTurnsAtTheStart(2);
    director->RequestStop();
    director->SteerTo(-1.0f);  // the tightest circle, beside the start: it reaches neither gate nor line
    director->RequestRestart();
    ASSERT_EQ(director->turnsLeft, 0);
    ASSERT_TRUE(StepUntil([&] { return director->HasRegisteredResult(); }, 400));
    RaceRecorder::StopRecording();
    EXPECT_EQ(director->GetHeatEnding(), ChampionshipRaceDirector::HeatEnding::OutOfTurns);
    EXPECT_FLOAT_EQ(director->currentEvent->qualHeat1Result, 36.0f + 1.0f) << "the slowest computer driver plus a second";
    EXPECT_EQ(Progress().GetState(), Status::QualHeat2);
    EXPECT_EQ(director->carState, State::Finished) << "the qualifying result at once";
    race->Step();
    GameObject* why = race->GetWorld().Find("HeatEndingText");
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->ActiveInHierarchy());
    EXPECT_EQ(Label("HeatEndingText"), Language::Instance().GetPhrase("HEAT_OUT_OF_TURNS_TEXT"));
    ASSERT_NE(recorded.Ending(), nullptr);
    EXPECT_EQ(recorded.Ending()->kind, ReplayEvent::Kind::OutOfTurns);
    const HeatOutcome played = ChampionshipHeatReplay::Play(*race, RaceReplay::Parse(recorded.Write(), "recorded"));
    EXPECT_EQ(played.ending, "out of turns");
    EXPECT_TRUE(played.matchesRecording);

    // The final (two laps): the last turn sets a wide circle through the gate (y = 10) and the
    // line (y = 15); it takes more than a full circle from that start to finish both laps.
    ASSERT_NE(Load(1, 4, 62.40f), nullptr);
    Drive();
    useTurnsAtTheStart(3);
    GameObject* car = race->GetWorld().Find("Car");
    ASSERT_TRUE(StepUntil([&] { return car->transform().Position().y > 8.0f; }, 200));
    director->RequestStop();
    director->SteerTo(0.45f);
    director->RequestRestart();
    ASSERT_EQ(director->turnsLeft, 0);
    ASSERT_TRUE(StepUntil([&] { return director->HasRegisteredResult(); }, 2000));
    EXPECT_EQ(director->GetHeatEnding(), ChampionshipRaceDirector::HeatEnding::Finished);
    EXPECT_EQ(director->currentLap, 2);
}

TEST_F(ChampionshipRaceTest, TheOthersFinalTimesAreShownBeforeOrAfterThePlayersByQualifying) {
    const struct {
        const char* who;
        float qualifying;
        bool longBefore, longAfter;
    } cases[] = {{"the player fastest in qualifying", 10.0f, true, false}, {"the player slowest", 100.0f, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        ASSERT_NE(Load(1, 4, c.qualifying), nullptr);
        director->InterruptFlyover();
        ASSERT_TRUE(StepUntilState(State::PrePlayerResults));
        // Seven drivers take over 4 s each to count up; the player's own line 2 s.
        const int before = FramesIn(State::PrePlayerResults);
        EXPECT_EQ(before > 25 * 50, c.longBefore) << before << " frames before";
        EXPECT_LT(before, 40 * 50);
        ASSERT_EQ(director->carState, State::AwaitingPlayerStart);
        if (c.longBefore) EXPECT_FLOAT_EQ(director->bestTimeSoFar, 30.0f + 30.0f) << "the best of the seven shown";
        else EXPECT_EQ(director->bestTimeSoFar, -1.0f);
        director->OnStartStopButtonPressed();
        ASSERT_TRUE(StepUntilState(State::Driving));
        director->OnCrossedMidwayPoint();
        director->OnCrossedGoalLine();
        director->OnCrossedMidwayPoint();
        director->OnCrossedGoalLine();
        ASSERT_TRUE(director->HasRegisteredResult());
        const int after = FramesIn(State::PostPlayerResults);
        EXPECT_EQ(after > 25 * 50, c.longAfter) << after << " frames after";
        EXPECT_EQ(director->carState, State::Finished);
    }
}

TEST_F(ChampionshipRaceTest, TappingCutsTheReplayOfTheOthersShortAsIfAllHadBeenShown) {
    ASSERT_NE(Load(1, 4, 10.0f), nullptr);
    director->InterruptFlyover();
    ASSERT_TRUE(StepUntilState(State::PrePlayerResults));
    race->Step(100);
    director->OnStartStopButtonPressed();
    EXPECT_EQ(director->carState, State::AwaitingPlayerStart);
    EXPECT_FLOAT_EQ(director->bestTimeSoFar, 60.0f);
    EXPECT_EQ(Label("BestText"), "01.00.00");
}

TEST(ChampionshipHeatReplays, AHeatReadsBackAsWrittenAndABadHeaderNamesItsLine) {
    RaceReplay replay;
    replay.course = "kv6-marsh";
    replay.heat = ReplayHeat{"2", 3, ReplayHeat::FINAL_HEAT, 62.4f};
    replay.events = {{5, ReplayEvent::Kind::Skip, 0.0f}, {300, ReplayEvent::Kind::Green, 0.0f}, {900, ReplayEvent::Kind::Finish, 63.33f}};
    const RaceReplay back = RaceReplay::Parse(replay.Write(), "heat.replay");
    ASSERT_TRUE(back.heat.has_value());
    EXPECT_EQ(back.heat->championshipId, "2");
    EXPECT_EQ(back.heat->eventNumber, 3);
    EXPECT_TRUE(back.heat->IsFinal());
    EXPECT_FLOAT_EQ(back.heat->qualifyingTime, 62.4f);
    EXPECT_EQ(back.events.size(), 3u);
    EXPECT_FALSE(RaceReplay::Parse("arc-replay 1\ncourse Palm Island 1\n6 skip\n", "lap.replay").heat.has_value())
        << "a challenge race names no heat";

    const struct {
        const char* what;
        const char* text;
    } bad[] = {
        {"a heat beyond the final", "arc-replay 1\ncourse c\nchampionship 1\nheat 5\n"},
        {"an event that is no number", "arc-replay 1\ncourse c\nchampionship 1\nevent one\n"},
        {"a final without its qualifying time", "arc-replay 1\ncourse c\nchampionship 1\nheat 4\n"},
        {"a heat without its championship", "arc-replay 1\ncourse c\nevent 2\n"},
    };
    for (const auto& c : bad) EXPECT_THROW(RaceReplay::Parse(c.text, "bad.replay"), ReplayError) << c.what;
}

}  // namespace
}  // namespace arc
