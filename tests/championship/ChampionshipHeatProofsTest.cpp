// The heats kept as the proof of the championship total: each event's best qualifying heat and
// its final, and no proof when a time that counts is not the player's own finish.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChampionshipFixture.h"
#include "championship/ChampionshipHeatProofs.h"
#include "player/SaveHandler.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"

namespace arc::test {
namespace {

using HeatState = ChampionshipStatus::ChampionshipState;

class ChampionshipHeatProofsTest : public ChampionshipTest {
protected:
    // Registers a heat of the current event as the director does, then hands its replay over.
    // `time` < 0: the heat crashed (the slowest computer driver plus a second counts).
    void Heat(int heat, float time, size_t padding = 0) {
        ChampionshipStatus& status = Progress();
        ChampionshipEvent& event = *status.GetCurrentEvent();
        RaceReplay replay;
        replay.course = status.GetCurrentEventNumber() == 1 ? "first" : "second";
        const bool final = heat == ReplayHeat::FINAL_HEAT;
        replay.heat = ReplayHeat{"1", status.GetCurrentEventNumber(), heat, final ? event.GetBestQualifyingTime() : -1.0f};
        replay.events.push_back({100, ReplayEvent::Kind::Green, 0.0f});
        for (size_t i = 0; i < padding; ++i) replay.events.push_back({101 + static_cast<int64_t>(i), ReplayEvent::Kind::Steer, 0.5f});
        const float registered = time >= 0.0f ? time : (final ? 61.0f : 37.0f) + 1.0f;
        replay.events.push_back({5000, time >= 0.0f ? ReplayEvent::Kind::Finish : ReplayEvent::Kind::Crash, registered});
        if (final) {
            status.ReportFinalHeatTime(registered, time >= 0.0f, false);
            ChampionshipHeatProofs::KeepHeat(replay, time >= 0.0f, event);
            status.StartNextEvent(*Championship());
            return;
        }
        status.currentState = static_cast<HeatState>(heat - 1);
        status.RegisterQualifyingTime(registered);
        ChampionshipHeatProofs::KeepHeat(replay, time >= 0.0f, event);
    }
    ChampionshipStatus& Progress() { return ChampionshipHandler::Instance().GetCurrentStatus(); }
    std::shared_ptr<const ChampionshipData> Championship() { return ChampionshipHandler::Instance().GetChampionshipDataFromId("1"); }
    std::vector<std::string> Proof() { return ChampionshipHeatProofs::ProofOf(Progress(), *Championship()); }
};

TEST_F(ChampionshipHeatProofsTest, TheProofIsEachEventsBestQualifyingHeatAndItsFinalInEventOrder) {
    Heat(1, 31.5f);
    Heat(2, 30.25f);
    Heat(3, 32.0f);  // slower: heat 2 stays the one that counts
    Heat(4, 61.5f);
    EXPECT_TRUE(Proof().empty()) << "not before the championship ends";
    Heat(1, 30.75f);
    Heat(4, 60.5f);
    ASSERT_EQ(Progress().GetState(), HeatState::ChampionshipFinished);
    const std::vector<std::string> proof = Proof();
    ASSERT_EQ(proof.size(), 4u);
    const float expected[4] = {30.25f, 61.5f, 30.75f, 60.5f};
    for (size_t i = 0; i < proof.size(); ++i) {
        const RaceReplay heat = RaceReplay::Parse(proof[i], "heat");
        EXPECT_EQ(heat.heat->eventNumber, static_cast<int>(i / 2 + 1));
        EXPECT_EQ(heat.heat->IsFinal(), i % 2 == 1);
        EXPECT_EQ(*ChampionshipHeatProofs::RecordedFinish(heat), expected[i]);
    }
    EXPECT_EQ(RaceReplay::Parse(proof[1], "final").heat->qualifyingTime, 30.25f) << "the final started at the best time";
    EXPECT_FLOAT_EQ(ChampionshipHeatProofs::TotalTime({{30.25f, 61.5f}, {30.75f, 60.5f}}),
                    ChampionshipEvent::GetTotalEventsTime(Progress().GetEvents()));
}

// With the record kept in memory (a sandboxed heat replay, the server's re-drive of a heat) the
// heats are kept in memory too: the same proof, and nothing in the data folder.
TEST_F(ChampionshipHeatProofsTest, WithTheRecordInMemoryTheHeatsStayInMemoryToo) {
    SaveHandler::KeepRecord(SaveHandler::Keeping::InMemory);
    Heat(1, 31.5f);
    Heat(2, 30.25f);
    Heat(4, 61.5f);
    Heat(1, 30.75f);
    Heat(4, 60.5f);
    const std::vector<std::string> proof = Proof();
    ASSERT_EQ(proof.size(), 4u);
    EXPECT_EQ(*ChampionshipHeatProofs::RecordedFinish(RaceReplay::Parse(proof[0], "heat")), 30.25f);
    EXPECT_EQ(*ChampionshipHeatProofs::RecordedFinish(RaceReplay::Parse(proof[3], "heat")), 60.5f);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(ChampionshipHeatProofsTest, ATotalInWhichACrashOrAnotherRunsHeatCountsHasNoProof) {
    const struct {
        const char* what;
        std::function<void()> drive;
    } cases[] = {
        {"a crash is the best qualifying time", [this] { Heat(1, 40.0f), Heat(2, -1), Heat(4, 60.0f), Heat(1, 30.0f), Heat(4, 60.0f); }},
        {"a crashed final", [this] { Heat(1, 30.0f), Heat(4, 60.0f), Heat(1, 30.0f), Heat(4, -1); }},
        {"a heat too large to keep",
         [this] { Heat(1, 30.0f, ChampionshipHeatProofs::MAX_HEAT_BYTES / 8), Heat(4, 60.0f), Heat(1, 30.0f), Heat(4, 60.0f); }},
        {"another device's progress",
         [this] {
             Heat(1, 30.0f), Heat(4, 60.0f), Heat(1, 30.0f), Heat(4, 60.0f);
             Progress().GetEventByNumber(1)->finalHeatResult = 59.0f;
         }},
        {"an earlier run's final",
         [this] {
             Heat(1, 30.0f), Heat(4, 60.0f), Heat(1, 31.0f), Heat(4, 60.0f);
             ChampionshipHandler::Instance().ArchiveAndStartNew("1");
             Heat(1, 30.0f), Heat(4, 61.0f), Heat(1, 31.0f);
             Progress().StartFinalHeat();
             Progress().GetCurrentEvent()->RegisterFinalHeatResult(60.0f, true, false);
             Progress().StartNextEvent(*Championship());  // this run's last final: not driven here
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChampionshipHandler::Instance().ArchiveAndStartNew("1");
        ChampionshipHeatProofs::Clear();
        c.drive();
        ASSERT_EQ(Progress().GetState(), HeatState::ChampionshipFinished);
        EXPECT_TRUE(Proof().empty());
    }
}

}  // namespace
}  // namespace arc::test
