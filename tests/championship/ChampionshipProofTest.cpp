// The proof that every heat of every championship event can be driven within its turns:
// tests/championship/replays holds, for each event, a qualifying heat and a final that the course
// solver drove through the championship race (<event id>-qual.replay, <event id>-final.replay;
// tools/championship/calibrate.py). Each is played through the real championship race,
// headless, against the game's own catalogue and scenes, and must finish the heat's laps as
// recorded, within the heat's turns.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "../race/RaceTestCourse.h"
#include "championship/ChampionshipComponents.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipHeatReplay.h"

namespace arc {
namespace {

struct Heat {
    std::string championship;
    int event;
    std::string file;
    bool final;
};

std::vector<Heat> Heats() {
    Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_DATA_DIR);
    std::vector<Heat> heats;
    for (const auto& championship : ChampionshipHandler::Instance().GetChampionshipDataList())
        for (const ChampionshipCourseData& course : championship->GetCourses())
            for (const bool final : {false, true})
                heats.push_back({championship->GetId(), course.number, course.id + (final ? "-final" : "-qual") + ".replay", final});
    ChampionshipHandler::Reset();
    return heats;
}

class ChampionshipProof : public ::testing::TestWithParam<Heat> {};

TEST_P(ChampionshipProof, TheHeatFinishesItsLapsWithinItsTurns) {
    const Heat& heat = GetParam();
    const std::string path = std::string(ARC_PROOF_DIR) + "/" + heat.file;
    ASSERT_TRUE(std::filesystem::exists(path)) << "no proof " << heat.file;
    const RaceReplay replay = RaceReplay::Load(path);
    ASSERT_TRUE(replay.heat.has_value());
    EXPECT_EQ(replay.heat->championshipId, heat.championship);
    EXPECT_EQ(replay.heat->eventNumber, heat.event);
    EXPECT_EQ(replay.heat->IsFinal(), heat.final);

    test::RaceWorld world("");
    RegisterChampionshipComponents();
    ChampionshipHandler::Reset();
    const HeatOutcome played = ChampionshipHeatReplay::Play(*world.race, replay);
    ASSERT_EQ(played.ending, "finished") << played.ToJson();
    EXPECT_TRUE(played.matchesRecording) << played.ToJson();
    const auto championship = ChampionshipHandler::Instance().GetChampionshipDataFromId(heat.championship);
    const ChampionshipCourseData& course = *championship->GetCourseDataByNumber(heat.event);
    EXPECT_EQ(played.laps, heat.final ? championship->GetNumberOfLapsFinal() : championship->GetNumberOfLapsQual());
    EXPECT_LE(played.turns, heat.final ? course.maxTurnsFinal : course.maxTurnsQual);
    ChampionshipHandler::Reset();
}

INSTANTIATE_TEST_SUITE_P(Replays, ChampionshipProof, ::testing::ValuesIn(Heats()),
                         [](const ::testing::TestParamInfo<Heat>& info) {
                             std::string name;
                             for (const char c : info.param.file.substr(0, info.param.file.size() - 7))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace arc
