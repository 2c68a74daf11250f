// libFuzzer target: score verification of arcrally-server. The input is a replay's text, sent
// as proof of a Palm Island 5 lap with the time its own finish line claims; the verifier parses
// it, plays it through the real race headless and compares. It must refuse or accept, never
// crash or run away (the race is bounded in steps, the replay in bytes and events).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/ScoreVerifier.h"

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
    return 0;
}
