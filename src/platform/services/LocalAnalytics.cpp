#include "platform/services/LocalAnalytics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/Log.h"
#include "platform/Storage.h"

namespace arc {

namespace {
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
        // pass the test below and be escaped as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
            out += escape;
        } else {
            out += c;  // UTF-8 passes through: JSON text is UTF-8
        }
    }
    return out + "\"";
}

// The shortest decimal text that reads back as the same float, so 23.46f is written "23.46".
std::string Decimal(float value) {
    char text[32];
    // Six digits are enough for short decimals, and nine always identify a float. 16777216 reads
    // back wrongly with six and seven digits, so the loop stops at eight.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

std::string ValueText(const AnalyticsValue& value) {
    if (const int* whole = std::get_if<int>(&value)) return std::to_string(*whole);
    return Decimal(std::get<float>(value));
}

std::string DataObject(const AnalyticsData& data) {
    std::string out = "{";
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0) out += ",";
        out += Quoted(data[i].first) + ":" + ValueText(data[i].second);
    }
    return out + "}";
}

// The leading comma means a field can only follow another member, which is why the line starts
// with the time.
std::string Field(const char* name, const std::string& jsonValue) { return std::string(",\"") + name + "\":" + jsonValue; }
}  // namespace

std::string LocalAnalytics::FilePath() const {
    const std::string& folder = options.folder.empty() ? Storage::PersistentDataPath() : options.folder;
    return folder + "/" + FILENAME;
}

std::string LocalAnalytics::ToJsonLine(const AnalyticsEvent& event, const std::string& time) {
    std::string line = "{\"time\":" + Quoted(time) + Field("event", Quoted(AnalyticsEvent::KindName(event.kind)));
    switch (event.kind) {
        case Kind::LevelStart:
        case Kind::LevelComplete:
        case Kind::LevelFail:
        case Kind::LevelQuit:
            line += Field("level", Quoted(event.level)) + Field("data", DataObject(event.data));
            break;
        case Kind::ItemAcquired:
            line += Field("currencyType", Quoted(AnalyticsEvent::CurrencyName(event.currencyType))) +
                    Field("transactionContext", Quoted(event.transactionContext)) +
                    Field("amount", std::to_string(event.amount)) + Field("itemId", Quoted(event.itemId));
            break;
        // Tutorial events have no fields of their own, so the line closes right after the event
        // name.
        case Kind::TutorialStart:
        case Kind::TutorialSkip:
        case Kind::TutorialComplete: break;
    }
    return line + "}";
}

std::string LocalAnalytics::TimestampNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Keeps the part within the current second: 1500123 ms since the epoch leaves 123, printed as
    // the three digits after the point.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];  // room for any int the compiler can imagine in each field
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

void LocalAnalytics::Record(const AnalyticsEvent& event) {
    if (!options.enabled) return;
    const std::string path = FilePath();
    if (!Storage::MayWrite(path)) return;  // a tool's scratch record keeps no events elsewhere
    // Appending keeps every earlier line as it was; a crash can cost at most the last line.
    std::ofstream file(path, std::ios::app | std::ios::binary);
    if (file) file << ToJsonLine(event, TimestampNow()) << '\n';
    if (file) return;
    if (!failureLogged) Debug::LogWarning("Analytics: cannot write " + path + "; events are dropped");
    failureLogged = true;
}

}  // namespace arc
