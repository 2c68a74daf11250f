// A whole championship as a player meets it, headless, on the game's own start-up and scenes:
//
//   splash -> title -> main menu -> the hub of championship "1" -> every event's heats in the
//   championship race, driven by the proof replays of its courses (tests/championship/replays):
//   the odd events with one qualifying heat and then the final (started from the race
//   details), events 2 and 4 with all three qualifying heats (a crash, quits after the green
//   light, and driven ones), and a quit before the green light -> each heat's result screen, the final's points and standings -> the
//   standings panel of the last final with its podium reward -> the selection, where winning
//   "1" has opened "2": starting it archives "1".
//
// Then the save file is read back from disk and by the independent reader (.NET's own
// formatter on Mono, tests/player/save/nrbf-ref), when Mono is installed.
//
// The heats are driven as the proof replays drive them, through the director's guarded
// operations (a stop, a steering value, a restart) at the recorded steps after the green light;
// the screens are left by taps on their real buttons. The computer drivers' times come from a
// seeded source, so the standings are the same on every run.
#include <cstdio>

#include "GameFlowFixture.h"
#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipRaceDirector.h"
#include "championship/ChampionshipRandom.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipHistory.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/UtilHelper.h"

namespace arc {
namespace {

using Heat = ChampionshipRaceDirector::CarState;
using ChampState = ChampionshipStatus::ChampionshipState;

const std::string REPLAYS = std::string(ARC_SOURCE_DIR) + "/tests/championship/replays/";

class ChampionshipFlow : public GameFlow {
protected:
    ChampionshipRaceDirector& Director() {
        ChampionshipRaceDirector* d = ChampionshipRaceDirector::Instance();
        if (!d) throw std::runtime_error("no championship race director");
        return *d;
    }
    ChampionshipStatus& Status() { return ChampionshipHandler::Instance().GetCurrentStatus(); }
    const ChampionshipData& Championship() { return *ChampionshipHandler::Instance().GetCurrentChampionshipData(); }
    const ChampionshipCourseData& Course() { return *ChampionshipHandler::Instance().GetCurrentChampionshipCourseData(); }
    RaceReplay Replay(const std::string& heat) { return RaceReplay::Load(REPLAYS + Course().id + "-" + heat + ".replay"); }
    int Tickets() { return TicketHandler::Instance().GetNumberOfCareerTickets(); }
    // Frames of eight fixed steps, for the waits in which no input is due: the heat's title and
    // flyover, the others' times, the countdown up to the green light, the slides.
    bool FastUntil(const std::function<bool()>& done, double seconds = 10.0) {
        for (int i = static_cast<int>(seconds / (8 * Time::FIXED_DELTA_TIME)); i > 0; --i) {
            if (done()) return true;
            engine->RunOneFrame(8 * Time::FIXED_DELTA_TIME);
        }
        return done();
    }
    void FastWait(double seconds) {
        FastUntil([] { return false; }, seconds);
    }

    // The hub's race action button, then the race scene with the course on top.
    void HubToHeat(const char* button = "RaceActionButton") {
        ASSERT_EQ(Screen(), "Championship");
        Tap(button);
        ASSERT_TRUE(ReachScreen("ChampionshipRace")) << "the heat starts from " << button;
        Frame();
    }
    // The flyover cut short by a tap; in the final also the others' times before the player's.
    void ToTheStart() {
        ASSERT_TRUE(RunUntil([&] { return Director().carState == Heat::AwaitingPlayerStart || Director().IsBeforeStartButton(); }));
        for (int i = 0; i < 4 && Director().carState != Heat::AwaitingPlayerStart; ++i) {
            FastWait(0.3);
            if (Director().IsBeforeStartButton()) Tap("InputSurface");
            FastUntil([&] { return Director().carState == Heat::AwaitingPlayerStart; }, 3.0);
        }
        ASSERT_EQ(Director().carState, Heat::AwaitingPlayerStart);
    }
    void GreenLight() {
        const int before = Tickets();
        Tap("StopStartButton");
        ASSERT_TRUE(FastUntil([&] { return Director().GreenLightStep().has_value(); })) << "the countdown ends";
        EXPECT_EQ(Tickets(), before - 1) << "one green ticket at the green light";
    }
    // The recorded stops, steering values and restarts, each at its distance from the green light.
    void Drive(const RaceReplay& heat) {
        const ReplayEvent* green = heat.Find(ReplayEvent::Kind::Green);
        ASSERT_NE(green, nullptr) << heat.course;
        int64_t late = 0;
        for (const ReplayEvent& e : heat.events) {
            if (e.step <= green->step || !ReplayEvent::IsInput(e.kind)) continue;
            const int64_t due = *Director().GreenLightStep() + (e.step - green->step) + late;
            ASSERT_TRUE(RunUntil([&] { return Director().FixedStepCount() >= due || Director().HasRegisteredResult(); }, 120.0));
            ASSERT_FALSE(Director().HasRegisteredResult()) << "the heat ended before its recorded inputs";
            switch (e.kind) {
                case ReplayEvent::Kind::Stop: Director().RequestStop(); break;
                case ReplayEvent::Kind::Steer: Director().SteerTo(e.value); break;
                case ReplayEvent::Kind::Go:
                    late += Director().FixedStepCount() - due;
                    Director().RequestRestart();
                    break;
                default: break;
            }
        }
        ASSERT_TRUE(RunUntil([&] { return Director().HasRegisteredResult(); }, 120.0)) << "the heat ends at the finish line";
        EXPECT_EQ(Director().GetHeatEnding(), ChampionshipRaceDirector::HeatEnding::Finished) << heat.course;
    }
    // After the final: the faster qualifiers' times cut short, then the result screen.
    void ToTheResult(const char* screen) {
        for (int i = 0; i < 40 && !Find(screen); ++i) {
            if (Director().carState == Heat::PostPlayerResults) Tap("InputSurface");
            FastWait(0.25);
        }
        ASSERT_TRUE(Find(screen)) << screen;
        FastWait(0.3);  // it slides in
    }
    void QualifyingHeat(const char* how = "drive") {
        const int heatNumber = Status().GetQualHeatNumber();
        ASSERT_GT(heatNumber, 0);
        ASSERT_NO_FATAL_FAILURE(HubToHeat());
        ASSERT_NO_FATAL_FAILURE(ToTheStart());
        ASSERT_NO_FATAL_FAILURE(GreenLight());
        const std::string way = how;
        if (way == "drive") {
            ASSERT_NO_FATAL_FAILURE(Drive(Replay("qual")));
        } else if (way == "crash") {
            // Never stopped, the car leaves the circuit into the first obstacle in its way.
            ASSERT_TRUE(RunUntil([&] { return Director().HasRegisteredResult(); }, 120.0)) << "the car crashes";
            EXPECT_EQ(Director().GetHeatEnding(), ChampionshipRaceDirector::HeatEnding::Crashed);
        } else {
            Wait(1.0);
            Tap("BackButton");
            Tap("YesButton");
            ASSERT_TRUE(RunUntil([&] { return Director().HasRegisteredResult(); }, 2.0));
            EXPECT_EQ(Director().GetHeatEnding(), ChampionshipRaceDirector::HeatEnding::Quit);
        }
        ASSERT_NO_FATAL_FAILURE(ToTheResult("QualHeatResult"));
        const float registered = Director().roundedLapTime;
        if (way != "drive") {
            const ChampionshipEvent& event = *ChampionshipHandler::Instance().GetCurrentEvent();
            EXPECT_FLOAT_EQ(registered, event.GetOpponentWorstQualifyingTime() + 1.0f) << "the slowest computer time plus 1 s";
        }
        EXPECT_EQ(Label("ResultTextTitle"), Language::Instance().GetPhrase("QUAL_HEAT_BUTTON", std::to_string(heatNumber)));
        EXPECT_EQ(Label("TimeText"), UtilHelper::FloatToRaceTime(registered));
        Tap("NextButton");
        ASSERT_TRUE(ReachScreen("Championship"));
        Frame();
    }
    // The final, started from the race details when qualifying is not over.
    void FinalHeat() {
        const int eventNumber = Status().GetCurrentEventNumber();
        if (Status().IsQualifyingHeat()) {
            Tap("RaceMenuButton");
            ASSERT_TRUE(Shown("RaceDetails"));
            ASSERT_NO_FATAL_FAILURE(HubToHeat("FinalHeatButton"));
        } else {
            ASSERT_NO_FATAL_FAILURE(HubToHeat());
        }
        ASSERT_FALSE(Director().IsQualifyingHeat());
        ASSERT_NO_FATAL_FAILURE(ToTheStart());
        ASSERT_NO_FATAL_FAILURE(GreenLight());
        ASSERT_NO_FATAL_FAILURE(Drive(Replay("final")));
        ASSERT_NO_FATAL_FAILURE(ToTheResult("FinalHeatResult"));
        const ChampionshipEvent& event = *Status().GetEventByNumber(eventNumber);
        ASSERT_TRUE(event.IsCompleted());
        positions.push_back(event.GetFinalPosition());
        Tap("NextButton");  // the points
        EXPECT_NE(Label(Find("FinalStandings")->Child(1)->Child(2)).find(' '), std::string::npos) << "points, not a time";
        Tap("NextButton");  // the standings panel
        ASSERT_TRUE(Find("StandingsPanel"));
        ASSERT_FALSE(Find("FinalHeatResult"));
    }
    void StandingsPanelToHub() {
        Tap(Find("StandingsPanel")->FindInSubtree("NextButton"), "the standings panel's next button");
        ASSERT_TRUE(ReachScreen("Championship"));
        Frame();
    }

    std::vector<int> positions;  // the player's event positions
    int diamondsBeforeLastFinal = 0;
};

TEST_F(ChampionshipFlow, AWholeChampionshipFromTheMenuToThePodiumArchivedOnStartingTheNext) {
    Launch();
    ChampionshipHandler::Instance().SetRandom(std::make_unique<SeededChampionshipRandom>(3));
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    ASSERT_NO_FATAL_FAILURE(TitleToMenu());
    ASSERT_NO_FATAL_FAILURE(DeclineWelcomeTutorial());
    // Enough green tickets for every heat (the free ones come back only with time).
    SaveHandler::Instance().GetSaveData().ticketCareerCount = 40;
    SaveHandler::Instance().Save();
    Tap("CareerButton");
    ASSERT_TRUE(ReachScreen("Championship"));
    Frame();
    ASSERT_EQ(Status().GetCurrentChampionshipId(), "1");
    const int events = Championship().GetNumberOfCourses();
    ASSERT_GE(events, 4) << "events 2 and 4 have three qualifying heats";
    for (int n = 1; n <= events; ++n) {
        SCOPED_TRACE("event " + std::to_string(n) + ", " + Course().id);
        ASSERT_TRUE(std::filesystem::exists(REPLAYS + Course().id + "-qual.replay")) << "the proof replays of " << Course().id;
        if (n == 2) {
            // A quit before the green light: back at the hub, nothing registered, no ticket used.
            const int tickets = Tickets();
            ASSERT_NO_FATAL_FAILURE(HubToHeat());
            Wait(0.5);
            Tap("BackButton");
            Tap("YesButton");
            ASSERT_TRUE(ReachScreen("Championship"));
            Frame();
            EXPECT_EQ(Status().GetState(), ChampState::QualHeat1);
            EXPECT_EQ(Tickets(), tickets);
        }
        if (n == 2) {
            // All three qualifying heats: a crash, a quit after the green light, then a driven one.
            ASSERT_NO_FATAL_FAILURE(QualifyingHeat("crash"));
            ASSERT_NO_FATAL_FAILURE(QualifyingHeat("quit"));
            ASSERT_NO_FATAL_FAILURE(QualifyingHeat());
            ASSERT_EQ(Status().GetState(), ChampState::FinalHeat);
        } else if (n == 4) {
            // All three again: a driven one, then two given up after the green light.
            ASSERT_NO_FATAL_FAILURE(QualifyingHeat());
            ASSERT_NO_FATAL_FAILURE(QualifyingHeat("quit"));
            ASSERT_NO_FATAL_FAILURE(QualifyingHeat("quit"));
            ASSERT_EQ(Status().GetState(), ChampState::FinalHeat);
        } else {
            ASSERT_NO_FATAL_FAILURE(QualifyingHeat());
            ASSERT_EQ(Status().GetState(), ChampState::QualHeat2);
        }
        if (n == events) diamondsBeforeLastFinal = DiamondHandler::Instance().GetNumberOfDiamonds();
        ASSERT_NO_FATAL_FAILURE(FinalHeat());
        if (n < events) {
            ASSERT_NO_FATAL_FAILURE(StandingsPanelToHub());
        }
    }

    // The last final's standings panel: the podium reward, at once, its popup 0.8 s later.
    ASSERT_EQ(Status().GetState(), ChampState::ChampionshipFinished);
    const int place = Status().GetTotalStandingsPosition(Championship());
    std::string story = "event positions:";
    for (int p : positions) story += " " + std::to_string(p);
    SCOPED_TRACE(story + ", final place " + std::to_string(place));
    ASSERT_EQ(place, 1) << "the proof replays win the easier championship";
    const int reward = Championship().GetRankRewards(1);
    Wait(0.5);
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), diamondsBeforeLastFinal + reward) << "granted when the panel opens";
    EXPECT_FALSE(Find("PopupReward")) << "its popup comes 0.8 s later";
    Wait(0.5);
    ASSERT_TRUE(Shown("PopupReward"));
    EXPECT_EQ(Label(Find("PopupReward")->FindInSubtree("Amount")), std::to_string(reward));
    Tap(Find("PopupReward")->FindInSubtree("OkButton"), "the reward's OK");
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), diamondsBeforeLastFinal + reward) << "once";
    ASSERT_NO_FATAL_FAILURE(StandingsPanelToHub());
    EXPECT_TRUE(Shown("ChampionshipFinishedText"));
    EXPECT_FALSE(Shown("NextRaceButtonPanel"));

    // The selection: "2" is open now; starting it archives "1".
    Tap("NewChampionshipButton");
    ASSERT_TRUE(ReachScreen("ChampionshipSelection"));
    Frame();
    EXPECT_FALSE(Shown("Championship2Padlock"));
    Tap("Championship2Entry");
    ASSERT_TRUE(ReachScreen("Championship")) << "started at once, back to the hub";
    Frame();
    EXPECT_EQ(Status().GetCurrentChampionshipId(), "2");
    EXPECT_EQ(Status().GetCurrentEventNumber(), 1);
    const int finalDiamonds = DiamondHandler::Instance().GetNumberOfDiamonds();
    EXPECT_TRUE(errors.empty()) << errors.front();
    Quit();

    // The file on disk: the archived championship and the new one.
    const SaveData stored = StoredRecord(DataFolder());
    ASSERT_EQ(stored.championshipHistory.size(), 1u);
    const ChampionshipHistory& archived = *stored.championshipHistory[0];
    EXPECT_TRUE(archived.isChampionshipCompleted);
    EXPECT_EQ(archived.championshipId, "1");
    EXPECT_EQ(archived.totalPosition, 1);
    ASSERT_EQ(archived.championshipEvents.size(), static_cast<size_t>(events));
    for (int n = 0; n < events; ++n) {
        SCOPED_TRACE("event " + std::to_string(n + 1));
        const ChampionshipEvent& event = *archived.championshipEvents[static_cast<size_t>(n)];
        EXPECT_TRUE(event.isCompleted);
        EXPECT_EQ(event.GetFinalPosition(), positions[static_cast<size_t>(n)]);
        const bool threeHeats = n == 1 || n == 3;  // events 2 and 4
        EXPECT_EQ(event.qualHeat2Result != ChampionshipEvent::NOT_RACED, threeHeats);
        EXPECT_EQ(event.qualHeat3Result != ChampionshipEvent::NOT_RACED, threeHeats);
    }
    ASSERT_EQ(stored.championshipStatus.size(), 1u);
    EXPECT_EQ(stored.championshipStatus[0]->currentChampionshipId, "2");
    EXPECT_EQ(stored.diamondsCount, finalDiamonds);

    if (std::string(ARC_NRBF_REF_EXE).empty() || std::string(ARC_MONO).empty())
        GTEST_SKIP() << "Mono is not installed, so the reference reader cannot run";
    const std::string command = std::string(ARC_MONO) + " " + ARC_NRBF_REF_EXE + " read '" + SaveFilePath() + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    EXPECT_EQ(pclose(pipe), 0) << output.substr(0, 2000);
    EXPECT_EQ(output.find("\"error\""), std::string::npos) << output.substr(0, 2000);
    EXPECT_NE(output.find("championshipHistory"), std::string::npos) << output.substr(0, 2000);
    EXPECT_NE(output.find("DRIVER_KV6_1"), std::string::npos) << "the archived events' computer drivers";
}

}  // namespace
}  // namespace arc
