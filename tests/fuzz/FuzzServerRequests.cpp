// libFuzzer target: the parsers arcrally-server runs on every request before it trusts any of
// it (JSON body, device credential, the fields of saves, scores and board queries, base64,
// display names, pairing codes). Any input must give a value within its bounds or a reason,
// never a crash, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/Credentials.h"
#include "server/DisplayName.h"
#include "server/RequestParsers.h"

using namespace arc::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    (void)ParseDeviceAuthorization(input);
    (void)NormalizePairingCode(input);
    (void)ParseBoardQuery(input.substr(0, size / 3), input.substr(size / 3, size / 3), input.substr(2 * size / 3));
    if (!CheckDisplayName(input).empty()) (void)NameKey(input);
    if (const auto bytes = Base64Decode(input)) {
        if (Base64Encode(*bytes) != input) __builtin_trap();  // decoding is exact
    }
    auto body = ParseBody(input);
    if (auto* json = std::get_if<nlohmann::json>(&body)) {
        auto save = ParseSaveCommit(*json);
        if (auto* s = std::get_if<SaveCommit>(&save); s && s->bytes.size() > MAX_SAVE_BYTES) __builtin_trap();
        auto score = ParseScore(*json);
        if (auto* s = std::get_if<ScoreFields>(&score); s && (s->score < 1 || s->score > MAX_SCORE_MS)) __builtin_trap();
    }
    return 0;
}
