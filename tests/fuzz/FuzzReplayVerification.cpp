// libFuzzer target: score verification of arcrally-server. The input is a replay's text, sent
// as proof of a Palm Island 5 lap with the time its own finish line claims; the verifier parses
// it, plays it through the real race headless and compares. Then the same text as the first heat
// of championship 1's total, beside the other seven true heats and with the true total. It must
// refuse or accept, never crash or run away (the race is bounded in steps, the replay in bytes
// and events).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "championship/ChampionshipHeatProofs.h"
#include "presentation/UtilHelper.h"
#include "race/RaceReplay.h"

#include "server/ScoreVerifier.h"

using namespace arc;
using namespace arc::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScoreVerifier verifier;
    static const Board* board = verifier.FindBoard("CgkIarcRallyEAIQEA");
    if (!board) std::abort();
    const std::string replay(reinterpret_cast<const char*>(data), size);
    ScoreClaim claim{board->id, 26780, 13, 1, replay, {}};
    const size_t finish = replay.rfind(" finish ");
    if (finish != std::string::npos) claim.score = static_cast<int64_t>(std::atof(replay.c_str() + finish + 8) * 1000.0);
    const Verdict v = verifier.Verify(*board, claim);
    if (v.result == Verdict::Result::Busy) std::abort();  // one caller: never busy

    static const Board* championship = verifier.FindBoard("CgkIarcRallyEAIQGA");
    static const ScoreClaim total = [] {
        ScoreClaim t{championship->id, 0, 0, 0, "", {}};
        std::vector<std::pair<float, float>> times;
        for (const char* course : {"kv6-palm-island", "kv6-river-park", "kv6-zigzag-desert", "kv6-deepwood"}) {
            float pair[2] = {0.0f, 0.0f};
            for (const bool final : {false, true}) {
                const std::string path = std::string(ARC_SOURCE_DIR) + "/tests/championship/replays/" + course +
                                         (final ? "-final" : "-qual") + ".replay";
                std::ifstream in(path);
                t.heats.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                pair[final ? 1 : 0] = ChampionshipHeatProofs::RecordedFinish(RaceReplay::Parse(t.heats.back(), path)).value_or(0.0f);
            }
            times.emplace_back(pair[0], pair[1]);
        }
        t.score = UtilHelper::RaceTimeToLeaderboardValue(ChampionshipHeatProofs::TotalTime(times));
        return t;
    }();
    if (!championship) std::abort();
    ScoreClaim forged = total;
    forged.heats[0] = replay;
    if (verifier.Verify(*championship, forged).result == Verdict::Result::Busy) std::abort();
    return 0;
}
