#pragma once
// A championship's committed proof heats (tests/championship/replays: each event's qualifying
// heat, then its final) and the total the game makes of them: the same true total for everyone
// who sends it to a board.
#include <string>
#include <utility>
#include <vector>

#include "ServerFixture.h"
#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHeatProofs.h"
#include "presentation/UtilHelper.h"
#include "race/RaceReplay.h"

namespace arc::test {

struct ProofHeatsTotal {
    std::vector<std::string> heats;  // the replay files' texts, in the order above
    int64_t score = 0;               // the total as a leaderboard value
};

inline ProofHeatsTotal ReadProofHeats(const ChampionshipData& championship, const std::string& sourceDir) {
    ProofHeatsTotal total;
    std::vector<std::pair<float, float>> times;
    for (const ChampionshipCourseData& course : championship.GetCourses()) {
        float pair[2] = {0.0f, 0.0f};
        for (const bool final : {false, true}) {
            const std::string file = sourceDir + "/tests/championship/replays/" + course.id + (final ? "-final" : "-qual") + ".replay";
            total.heats.push_back(ReadText(file));
            pair[final ? 1 : 0] = ChampionshipHeatProofs::RecordedFinish(RaceReplay::Parse(total.heats.back(), file)).value_or(0.0f);
        }
        times.emplace_back(pair[0], pair[1]);
    }
    total.score = UtilHelper::RaceTimeToLeaderboardValue(ChampionshipHeatProofs::TotalTime(times));
    return total;
}

}  // namespace arc::test
