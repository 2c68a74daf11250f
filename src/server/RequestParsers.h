#pragma once
// The parts of a request the server reads before it trusts any of it: the JSON body, the
// device credential of the Authorization header, and the fields of each kind of request. Each
// parser either gives back a value that is within every bound, or the reason it is not (sent
// to the client as the JSON "error" with status 400). Pure functions: the fuzz target drives
// them with any bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <variant>

#include <nlohmann/json.hpp>

namespace arc::server {

template <class T>
using Parsed = std::variant<T, std::string>;  // the value, or the reason

constexpr size_t MAX_BODY_BYTES = 256 * 1024;
constexpr int MAX_JSON_DEPTH = 8;
constexpr size_t MAX_SAVE_BYTES = 64 * 1024;
constexpr size_t MAX_DESCRIPTION_BYTES = 200;
constexpr int64_t MAX_SCORE_MS = 60LL * 60 * 1000;
constexpr int64_t MAX_PLAYED_MS = 100LL * 365 * 24 * 3600 * 1000;
constexpr int64_t MAX_BOARD_COUNT = 50;
constexpr int64_t MAX_AROUND = 10;

// A JSON object of at most MAX_BODY_BYTES and MAX_JSON_DEPTH levels.
Parsed<nlohmann::json> ParseBody(const std::string& body);

struct DeviceCredential {
    std::string deviceId;  // 32 hex digits
    std::string secret;    // 64 hex digits
};
// "Device <id>.<secret>".
std::optional<DeviceCredential> ParseDeviceAuthorization(const std::string& header);

// A name of a saved game, an achievement or a board in a path: 1 to 64 of A-Z a-z 0-9 '_' '-'.
bool IsPlainId(const std::string& text);

struct SaveCommit {
    int64_t expectedVersion = 0;
    int64_t playedMs = 0;
    std::string description;
    std::string bytes;  // decoded
};
Parsed<SaveCommit> ParseSaveCommit(const nlohmann::json& body);

struct ScoreFields {
    int64_t score = 0;
    int64_t turns = 0;
    int64_t flags = 0;
    std::string replay;
    // A championship total: the replays of its heats instead of one lap's (no turns or flags).
    std::vector<std::string> heats;
    std::string gameVersion;  // the game's version that drove the lap; empty when not given
};
Parsed<ScoreFields> ParseScore(const nlohmann::json& body);

struct BoardQuery {
    int64_t start = 1;
    int64_t count = 10;
    int64_t around = 0;
};
// The query parameters "start", "count" and "around" as texts (absent: empty).
Parsed<BoardQuery> ParseBoardQuery(const std::string& start, const std::string& count, const std::string& around);

std::string Base64Encode(const std::string& bytes);
std::optional<std::string> Base64Decode(const std::string& text);

}  // namespace arc::server
