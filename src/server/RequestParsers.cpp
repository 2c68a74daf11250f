#include "server/RequestParsers.h"

#include <cctype>

#include "championship/ChampionshipHeatProofs.h"

namespace arc::server {

namespace {
using nlohmann::json;

// The nesting depth of a JSON text, counted outside strings, before the parser sees it.
bool WithinDepth(const std::string& body) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > MAX_JSON_DEPTH) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

bool IsHex(const std::string& s, size_t length) {
    if (s.size() != length) return false;
    for (const char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
    return true;
}

// A whole number within [low, high] under `key`, or the reason.
std::optional<std::string> ReadInt(const json& body, const char* key, int64_t low, int64_t high, int64_t& out) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer()) return std::string("\"") + key + "\" must be a whole number";
    const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                          ? INT64_MAX
                          : it->get<int64_t>();
    if (v < low || v > high)
        return std::string("\"") + key + "\" must lie between " + std::to_string(low) + " and " + std::to_string(high);
    out = v;
    return std::nullopt;
}

std::optional<std::string> ReadText(const json& body, const char* key, size_t maxBytes, std::string& out) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) return std::string("\"") + key + "\" must be a text";
    const auto& s = it->get_ref<const std::string&>();
    if (s.size() > maxBytes) return std::string("\"") + key + "\" is too long";
    out = s;
    return std::nullopt;
}

std::optional<int64_t> QueryInt(const std::string& text) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoll(text);
}

constexpr const char* BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

Parsed<json> ParseBody(const std::string& body) {
    if (body.size() > MAX_BODY_BYTES) return std::string("the request body is larger than 256 KiB");
    if (!WithinDepth(body)) return std::string("the request body nests too deep");
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded()) return std::string("the request body is not JSON");
    if (!parsed.is_object()) return std::string("the request body must be a JSON object");
    return parsed;
}

std::optional<DeviceCredential> ParseDeviceAuthorization(const std::string& header) {
    static const std::string prefix = "Device ";
    if (header.size() != prefix.size() + 32 + 1 + 64 || header.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    DeviceCredential c{header.substr(prefix.size(), 32), header.substr(prefix.size() + 33)};
    if (header[prefix.size() + 32] != '.' || !IsHex(c.deviceId, 32) || !IsHex(c.secret, 64)) return std::nullopt;
    return c;
}

bool IsPlainId(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

Parsed<SaveCommit> ParseSaveCommit(const json& body) {
    SaveCommit c;
    std::string encoded;
    if (auto e = ReadInt(body, "version", 0, INT64_MAX - 1, c.expectedVersion)) return *e;
    if (auto e = ReadInt(body, "playedMs", 0, MAX_PLAYED_MS, c.playedMs)) return *e;
    if (auto e = ReadText(body, "description", MAX_DESCRIPTION_BYTES, c.description)) return *e;
    if (auto e = ReadText(body, "bytes", (MAX_SAVE_BYTES + 2) / 3 * 4, encoded)) return *e;
    const auto bytes = Base64Decode(encoded);
    if (!bytes) return std::string("\"bytes\" must be base64");
    c.bytes = *bytes;
    return c;
}

Parsed<ScoreFields> ParseScore(const json& body) {
    ScoreFields s;
    if (auto e = ReadInt(body, "score", 1, MAX_SCORE_MS, s.score)) return *e;
    if (const auto heats = body.find("heats"); heats != body.end()) {
        if (!heats->is_array() || heats->empty() || heats->size() > ChampionshipHeatProofs::MAX_HEATS)
            return std::string("\"heats\" must be a list of 1 to ") + std::to_string(ChampionshipHeatProofs::MAX_HEATS) +
                   " replays";
        for (const json& heat : *heats) {
            if (!heat.is_string()) return std::string("\"heats\" must hold replay texts");
            if (heat.get_ref<const std::string&>().size() > ChampionshipHeatProofs::MAX_HEAT_BYTES)
                return std::string("a heat's replay is too long");
            s.heats.push_back(heat.get<std::string>());
        }
        if (body.contains("replay")) return std::string("a score has \"replay\" or \"heats\", not both");
    } else {
        if (auto e = ReadInt(body, "turns", 0, 1000, s.turns)) return *e;
        if (auto e = ReadInt(body, "flags", 0, 1000, s.flags)) return *e;
        if (auto e = ReadText(body, "replay", 64 * 1024, s.replay)) return *e;
    }
    if (body.contains("gameVersion"))
        if (auto e = ReadText(body, "gameVersion", 32, s.gameVersion)) return *e;
    return s;
}

Parsed<BoardQuery> ParseBoardQuery(const std::string& start, const std::string& count, const std::string& around) {
    BoardQuery q;
    if (!start.empty()) {
        const auto v = QueryInt(start);
        if (!v || *v < 1) return std::string("\"start\" must be a rank from 1 on");
        q.start = *v;
    }
    if (!count.empty()) {
        const auto v = QueryInt(count);
        if (!v || *v < 1 || *v > MAX_BOARD_COUNT) return std::string("\"count\" must lie between 1 and 50");
        q.count = *v;
    }
    if (!around.empty()) {
        const auto v = QueryInt(around);
        if (!v || *v > MAX_AROUND) return std::string("\"around\" must lie between 0 and 10");
        q.around = *v;
    }
    return q;
}

std::string Base64Encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
        out += BASE64[(n >> 18) & 63];
        out += BASE64[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? BASE64[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? BASE64[n & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    const std::string alphabet = BASE64;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t n = 0;
        int padding = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && i + 4 == text.size() && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                ++padding;
                n <<= 6;
                continue;
            }
            const size_t v = alphabet.find(c);
            if (v == std::string::npos || padding) return std::nullopt;
            n = (n << 6) | static_cast<uint32_t>(v);
        }
        // Only the one canonical text of some bytes is base64 here: dropped bits must be zero.
        if ((padding == 1 && (n & 0xFF) != 0) || (padding == 2 && (n & 0xFFFF) != 0)) return std::nullopt;
        out += static_cast<char>((n >> 16) & 255);
        if (padding < 2) out += static_cast<char>((n >> 8) & 255);
        if (padding < 1) out += static_cast<char>(n & 255);
    }
    return out;
}

}  // namespace arc::server
