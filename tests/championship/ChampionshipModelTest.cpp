// The championship's rule book: qualifying times, classifications with shared positions, the
// computer drivers' draws, heat transitions, standings and prize money.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChampionshipFixture.h"

namespace arc {
namespace {

using State = ChampionshipStatus::ChampionshipState;
using test::ChampionshipTest;

TEST(ChampionshipEventRules, TheBestQualifyingTimeIsTheSmallestRacedHeat) {
    const struct {
        float heat1, heat2, heat3, best;
    } cases[] = {{31.20f, 30.95f, 31.40f, 30.95f}, {31.2f, -1, -1, 31.2f}, {31.2f, -1, 30.5f, 30.5f}, {30.0f, 30.5f, -1, 30.0f}};
    for (const auto& c : cases) {
        ChampionshipEvent event(1);
        event.qualHeat1Result = c.heat1;
        event.qualHeat2Result = c.heat2;
        event.qualHeat3Result = c.heat3;
        EXPECT_FLOAT_EQ(event.GetBestQualifyingTime(), c.best) << c.heat1 << " " << c.heat2 << " " << c.heat3;
    }
}

TEST(ChampionshipEventRules, QualifyingTimesAreKeptInHundredthsWithHalvesToEven) {
    const struct {
        float time, stored;
    } cases[] = {{30.125f, 30.12f}, {30.375f, 30.38f}, {30.126f, 30.13f}, {62.4f, 62.4f}, {29.999f, 30.0f}};
    for (const auto& c : cases) {
        ChampionshipEvent event(1);
        event.RegisterQualHeat2Result(c.time);
        EXPECT_EQ(event.qualHeat2Result, c.stored) << c.time;
    }
    ChampionshipEvent event(1);
    event.RegisterFinalHeatResult(63.333f, false, true);
    EXPECT_EQ(event.finalHeatResult, 63.333f) << "the final heat is stored as given";
    EXPECT_TRUE(event.IsCompleted());
    EXPECT_FALSE(event.IsFinalHeatAvailable()) << "not before qualifying heat 1 has a time";
}

TEST(ChampionshipEventRules, EqualTimesShareAPositionAndTheNextSkipsOne) {
    ChampionshipEvent event(1);
    event.qualHeat1Result = 30.0f;
    event.finalHeatResult = 30.0f;  // classified 60.00
    event.driversQualifyingResults = {std::make_shared<DriverResult>("A", 29.0f), std::make_shared<DriverResult>("B", 30.0f),
                                      std::make_shared<DriverResult>("C", 31.0f), std::make_shared<DriverResult>("X", 25.0f)};
    event.driversFinalResults = {std::make_shared<DriverResult>("A", 31.0f), std::make_shared<DriverResult>("B", 29.5f),
                                 std::make_shared<DriverResult>("C", 30.0f)};
    const auto results = event.GetFinalResults();
    ASSERT_EQ(results.size(), 4u) << "X has no final heat time and is left out";
    EXPECT_EQ(results[0].driverId, "B");
    EXPECT_FLOAT_EQ(results[0].result, 59.5f);
    EXPECT_EQ(ChampionshipEvent::ClassifiedPositions(results), (std::vector<int>{1, 2, 2, 4}));
    EXPECT_EQ(event.GetFinalPosition(), 2) << "the player at 60.00 shares 2nd with A";
    EXPECT_FLOAT_EQ(event.GetDriverFinalResult("C"), 61.0f);
    EXPECT_EQ(event.GetDriverFinalResult("nobody"), 0.0f);
    EXPECT_EQ(event.GetQualifyingPosition(), 4) << "X, A, then B and the player at 30.00: no shared places in qualifying";
    EXPECT_FLOAT_EQ(event.GetOpponentWorstQualifyingTime(), 31.0f);
    EXPECT_FLOAT_EQ(event.GetOpponentWorstFinalTime(), 31.0f);
}

TEST_F(ChampionshipTest, TheDriversTimesAreDrawnOnceWithinTheirVariationAndSaved) {
    const ChampionshipCourseData& course = *Championship().GetCourseDataByNumber(1);
    Event().GenerateDriverQualifyingResults(Championship());
    EXPECT_TRUE(std::filesystem::exists(folder + "/gamesave"));
    const auto first = Event().driversQualifyingResults;
    ASSERT_EQ(first.size(), 8u);
    for (size_t i = 0; i < first.size(); ++i) {
        const DriverData& driver = Championship().GetDrivers()[i];
        const float ideal = course.idealDriverTimesQual.at(driver.GetRank());
        EXPECT_EQ(first[i]->driverId, driver.GetIdName()) << "catalogue order";
        EXPECT_GE(first[i]->result, ideal) << "never faster than the ideal time";
        EXPECT_LE(first[i]->result, ideal * (1.0f + driver.GetVariation()) + 0.006f);
        EXPECT_EQ(first[i]->result, ChampionshipEvent::RoundTime(first[i]->result)) << "the drawn share is in hundredths";
    }
    Event().GenerateDriverQualifyingResults(Championship());
    EXPECT_EQ(Event().driversQualifyingResults, first) << "the second call draws nothing";

    // The fastest computer qualifier gets the first final time, whatever its rank.
    Event().driversQualifyingResults = {std::make_shared<DriverResult>("D1", 33.0f), std::make_shared<DriverResult>("D8", 30.0f)};
    Event().GenerateDriverFinalResults(Championship());
    ASSERT_EQ(Event().driversFinalResults.size(), 2u);
    EXPECT_EQ(Event().driversFinalResults[0]->driverId, "D8");
    EXPECT_GE(Event().driversFinalResults[0]->result, 60.0f);
    EXPECT_LE(Event().driversFinalResults[0]->result, 66.0f);
    EXPECT_EQ(Event().driversFinalResults[1]->driverId, "D1");
    EXPECT_LE(Event().driversFinalResults[1]->result, 61.0f * 1.02f + 0.006f);
}

TEST_F(ChampionshipTest, SeededDrawsRepeat) {
    Event().GenerateDriverQualifyingResults(Championship());
    std::vector<float> first;
    for (const auto& r : Event().driversQualifyingResults) first.push_back(r->result);
    Event().driversQualifyingResults.clear();
    Handler().SetRandom(std::make_unique<SeededChampionshipRandom>(7));
    Event().GenerateDriverQualifyingResults(Championship());
    std::vector<float> again;
    for (const auto& r : Event().driversQualifyingResults) again.push_back(r->result);
    EXPECT_EQ(first, again);
}

TEST_F(ChampionshipTest, HeatsFollowQualifyingToTheFinalAndEventsToTheEnd) {
    const ChampionshipCourseData& course = *Championship().GetCourseDataByNumber(1);
    struct Step {
        float time;
        State after;
        int heatNumber, turns, laps;
    };
    EXPECT_EQ(Status().GetQualHeatNumber(), 1);
    EXPECT_EQ(Status().GetMaxTurnsCurrentHeat(course), 5);
    EXPECT_EQ(Status().GetLapsCurrentHeat(Championship()), 1);
    const Step steps[] = {{31.5f, State::QualHeat2, 2, 5, 1}, {31.0f, State::QualHeat3, 3, 5, 1}, {32.0f, State::FinalHeat, -1, 9, 2},
                          {20.0f, State::FinalHeat, -1, 9, 2}};
    for (const Step& s : steps) {
        Status().RegisterQualifyingTime(s.time);
        EXPECT_EQ(Status().GetState(), s.after) << s.time;
        EXPECT_EQ(Status().GetQualHeatNumber(), s.heatNumber);
        EXPECT_EQ(Status().GetMaxTurnsCurrentHeat(course), s.turns);
        EXPECT_EQ(Status().GetLapsCurrentHeat(Championship()), s.laps);
    }
    EXPECT_EQ(Event().qualHeat3Result, 32.0f) << "a time in the final stores nothing";
    EXPECT_EQ(Status().GetHeatTypeString(), "Final");
    Status().ReportFinalHeatTime(63.0f, true, false);
    Status().StartNextEvent(Championship());
    EXPECT_EQ(Status().GetState(), State::QualHeat1);
    EXPECT_EQ(Status().GetCurrentEventNumber(), 2);
    EXPECT_EQ(Event().id, 2);
    EXPECT_EQ(Status().GetHeatTypeString(), "Qualifying heat\u00a01") << "the number never wraps away from its word";
    EXPECT_EQ(Status().GetEventByNumber(3), nullptr);
    EXPECT_EQ(Status().GetEventByNumber(0), nullptr);
    Status().StartFinalHeat();
    Status().ReportFinalHeatTime(63.0f, true, false);
    Status().StartNextEvent(Championship());
    EXPECT_EQ(Status().GetState(), State::ChampionshipFinished);
    EXPECT_EQ(Status().GetCurrentEventNumber(), 2) << "the last event stays current";
    EXPECT_EQ(Status().GetEvents().size(), 2u) << "no event after the last";
    EXPECT_EQ(Status().GetMaxTurnsCurrentHeat(course), 1);
    EXPECT_EQ(Status().GetLapsCurrentHeat(Championship()), 1);
    EXPECT_EQ(Status().GetHeatTypeString(), "Heat ???");
}

TEST_F(ChampionshipTest, StandingsAddThePointsOfEveryCompletedEvent) {
    // Event 1: the player wins (30 + 30 = 60); D1 ... D8 follow in order, one second apart.
    FinishEvent(30.0f, 30.0f, {30, 31, 32, 33, 34, 35, 36, 37}, {31, 31, 31, 31, 31, 31, 31, 31});
    auto standings = Status().GetTotalStandings(Championship());
    ASSERT_EQ(standings.size(), 9u);
    EXPECT_EQ(standings[0].driverId, "DRIVER_PLAYER");
    EXPECT_EQ(standings[0].points, 10);
    EXPECT_EQ(standings[1].points, 8);
    EXPECT_EQ(standings[8].driverId, "D8");
    EXPECT_EQ(standings[8].points, 0) << "ninth earns nothing";
    EXPECT_EQ(Status().GetNumberOfCourseWins(), 1);

    // Event 2: the player and D1 tie for first (1, 1, 3): both get 10, D2 in third 6.
    FinishEvent(30.0f, 30.0f, {30, 31, 40, 40, 40, 40, 40, 40}, {30, 30, 40, 40, 40, 40, 40, 40});
    EXPECT_EQ(Event().id, 2);
    const auto& events = Status().GetEvents();
    EXPECT_EQ(ChampionshipEvent::ClassifiedPositions(events[1]->GetFinalResults())[2], 3);
    standings = Status().GetTotalStandings(Championship());
    EXPECT_EQ(standings[0].driverId, "DRIVER_PLAYER");
    EXPECT_EQ(standings[0].points, 20);
    EXPECT_EQ(standings[1].driverId, "D1");
    EXPECT_EQ(standings[1].points, 18);
    for (const DriverStanding& standing : standings)
        if (standing.driverId == "D2") {
            EXPECT_EQ(standing.points, 6 + 6) << "third in both events: the tie skips second";
        }
    EXPECT_EQ(Status().GetTotalStandingsPosition(Championship()), 1);
    EXPECT_EQ(Status().GetTotalStandingsPoints(Championship()), 20);
    EXPECT_EQ(Status().GetNumberOfCourseWins(), 2) << "a shared first place is a win";
    EXPECT_EQ(Status().GetState(), State::ChampionshipFinished);
    EXPECT_FLOAT_EQ(ChampionshipEvent::GetTotalEventsTime(events), 120.0f);
    EXPECT_FLOAT_EQ(ChampionshipEvent::GetTotalEventsTime(events, 1), 60.0f);
}

TEST_F(ChampionshipTest, PrizeMoneyPaysPositionsAndBothBonuses) {
    // A crashed final (not clean) with turns left still earns the unused-turns prize.
    FinishEvent(40.0f, 40.0f, {30, 31, 32, 33, 34, 35, 36, 37}, {30, 30, 30, 30, 30, 30, 30, 30}, false, true);
    EXPECT_EQ(Status().GetTotalPrizeMoney(Championship()), 100 + 25) << "ninth of nine, no clean race";
    FinishEvent(30.0f, 20.0f, {30, 31, 32, 33, 34, 35, 36, 37}, {30, 30, 30, 30, 30, 30, 30, 30}, true, false);
    EXPECT_EQ(Status().GetTotalPrizeMoney(Championship()), 125 + 900 + 50);
}

}  // namespace
}  // namespace arc
