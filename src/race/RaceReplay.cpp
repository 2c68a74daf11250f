#include "race/RaceReplay.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace arc {

namespace {
struct KindText {
    ReplayEvent::Kind kind;
    const char* name;
};
constexpr KindText KIND_NAMES[] = {
    {ReplayEvent::Kind::Skip, "skip"},   {ReplayEvent::Kind::Start, "start"}, {ReplayEvent::Kind::Green, "green"},
    {ReplayEvent::Kind::Stop, "stop"},   {ReplayEvent::Kind::Steer, "steer"}, {ReplayEvent::Kind::Go, "go"},
    {ReplayEvent::Kind::Quit, "quit"},   {ReplayEvent::Kind::Finish, "finish"}, {ReplayEvent::Kind::Crash, "crash"},
    {ReplayEvent::Kind::OutOfTurns, "out-of-turns"}};

std::string StripComment(const std::string& line) {
    // Without a '#', find gives npos and substr takes the whole line. The carriage return in the
    // trim set lets files with Windows line ends through.
    std::string s = line.substr(0, line.find('#'));
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    throw ReplayError(file + ":" + std::to_string(line) + ": " + what);
}

// The shortest text that reads back as the same float; lap times are hundredths anyway. The
// buffer holds the longest float in fixed notation (39 digits, a sign, the point and two more).
std::string ValueText(const ReplayEvent& e) {
    char text[64];
    if (e.kind == ReplayEvent::Kind::Finish) {
        std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(e.value));
        return text;
    }
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(e.value));
        if (std::strtof(text, nullptr) == e.value) break;
    }
    return text;
}

// "championship ID", "event N", "heat H" or "qualifying T" into the heat; false for another line.
bool ParseHeatLine(const std::string& s, RaceReplay& replay, const std::string& file, int line) {
    std::istringstream in(s);
    std::string key, value, extra;
    in >> key >> value >> extra;
    if (key != "championship" && key != "event" && key != "heat" && key != "qualifying") return false;
    if (value.empty() || !extra.empty()) Fail(file, line, "'" + key + "' takes one value");
    ReplayHeat& heat = replay.heat ? *replay.heat : replay.heat.emplace();
    if (key == "championship") {
        heat.championshipId = value;
        return true;
    }
    char* end = nullptr;
    if (key == "qualifying") {
        heat.qualifyingTime = std::strtof(value.c_str(), &end);
        if (*end || !(heat.qualifyingTime > 0.0f) || !std::isfinite(heat.qualifyingTime)) Fail(file, line, "'qualifying' needs a time, found '" + value + "'");
        return true;
    }
    const long n = std::strtol(value.c_str(), &end, 10);
    const long most = key == "heat" ? ReplayHeat::FINAL_HEAT : 1000;
    if (*end || n < 1 || n > most) Fail(file, line, "'" + key + "' needs a number from 1 to " + std::to_string(most) + ", found '" + value + "'");
    (key == "event" ? heat.eventNumber : heat.heat) = static_cast<int>(n);
    return true;
}

ReplayEvent ParseEvent(const std::string& text, const std::string& file, int line, int64_t previousStep) {
    std::istringstream in(text);
    std::string stepText, kindText, valueText, extra;
    in >> stepText >> kindText >> valueText >> extra;
    char* end = nullptr;
    errno = 0;
    const long long step = std::strtoll(stepText.c_str(), &end, 10);
    if (stepText.empty() || *end || errno || step < 0) Fail(file, line, "expected a step number, found '" + stepText + "'");
    if (step < previousStep) Fail(file, line, "steps must not go back (" + stepText + ")");
    const auto kind = ReplayEvent::KindFromName(kindText);
    if (!kind) Fail(file, line, "expected an event (skip, start, green, stop, steer, go, quit, finish, crash), found '" + kindText + "'");
    ReplayEvent event{step, *kind, 0.0f};
    if (!ReplayEvent::HasValue(*kind)) {
        if (!valueText.empty()) Fail(file, line, "'" + kindText + "' takes no value");
        return event;
    }
    event.value = std::strtof(valueText.c_str(), &end);
    if (valueText.empty() || *end || !std::isfinite(event.value))
        Fail(file, line, "'" + kindText + "' needs a number, found '" + valueText + "'");
    if (!extra.empty()) Fail(file, line, "unexpected '" + extra + "'");
    return event;
}
}  // namespace

const char* ReplayEvent::KindName(Kind kind) {
    for (const KindText& k : KIND_NAMES)
        if (k.kind == kind) return k.name;
    return "?";
}

std::optional<ReplayEvent::Kind> ReplayEvent::KindFromName(const std::string& name) {
    for (const KindText& k : KIND_NAMES)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

RaceReplay RaceReplay::Parse(const std::string& text, const std::string& fileName) {
    RaceReplay replay;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    bool haveMagic = false;
    while (std::getline(in, raw)) {
        ++line;
        const std::string s = StripComment(raw);
        if (s.empty()) continue;
        if (!haveMagic) {
            // The magic, one space and the version's digits, nothing else ("arc-replay1e+38" is no version).
            const std::string prefix = std::string(MAGIC) + " ";
            const std::string digits = s.rfind(prefix, 0) == 0 ? s.substr(prefix.size()) : "";
            if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
                Fail(fileName, line, std::string("expected '") + MAGIC + " VERSION'");
            replay.version = std::stoi(digits);
            if (replay.version != FORMAT_VERSION)
                Fail(fileName, line, "expected format version " + std::to_string(FORMAT_VERSION));
            haveMagic = true;
        } else if (s.rfind("course ", 0) == 0 && replay.course.empty()) {
            replay.course = StripComment(s.substr(7));
        } else if (replay.course.empty()) {
            Fail(fileName, line, "expected 'course NAME'");
        } else if (replay.events.empty() && ParseHeatLine(s, replay, fileName, line)) {
            continue;
        } else {
            const int64_t previous = replay.events.empty() ? 0 : replay.events.back().step;
            replay.events.push_back(ParseEvent(s, fileName, line, previous));
        }
    }
    if (!haveMagic) Fail(fileName, line, std::string("expected '") + MAGIC + " VERSION'");
    if (replay.course.empty()) Fail(fileName, line, "expected 'course NAME'");
    if (replay.heat && replay.heat->championshipId.empty()) Fail(fileName, line, "a heat needs 'championship ID'");
    if (replay.heat && replay.heat->IsFinal() && replay.heat->qualifyingTime <= 0.0f)
        Fail(fileName, line, "a final heat needs 'qualifying TIME'");
    return replay;
}

RaceReplay RaceReplay::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(path + ": cannot open the replay");
    // Read no more than a replay can hold: anything longer is refused, not read whole. In pieces:
    // a run of many replays must not clear the largest possible file's worth of memory for each.
    std::string text;
    char piece[1 << 14];
    while (in && text.size() <= MAX_FILE_BYTES) {
        in.read(piece, sizeof(piece));
        text.append(piece, static_cast<size_t>(in.gcount()));
    }
    if (text.size() > MAX_FILE_BYTES) throw ReplayError(path + ": too large for a replay");
    return Parse(text, path);
}

// Turns each run of characters other than letters and digits into one hyphen and leaves none at
// the ends, so "Bay (2)" becomes bay-2.
std::string RaceReplay::CourseSlug(const std::string& courseName) {
    std::string slug;
    for (const char c : courseName) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) slug += static_cast<char>(std::tolower(u));
        else if (!slug.empty() && slug.back() != '-') slug += '-';
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug;
}

std::string RaceReplay::Write() const {
    std::string text = std::string(MAGIC) + " " + std::to_string(version) + "\ncourse " + course + "\n";
    if (heat) {
        text += "championship " + heat->championshipId + "\nevent " + std::to_string(heat->eventNumber) + "\nheat " +
                std::to_string(heat->heat) + "\n";
        if (heat->IsFinal()) text += "qualifying " + ValueText({0, ReplayEvent::Kind::Steer, heat->qualifyingTime}) + "\n";
    }
    for (const ReplayEvent& e : events) {
        text += std::to_string(e.step) + " " + ReplayEvent::KindName(e.kind);
        if (ReplayEvent::HasValue(e.kind)) text += " " + ValueText(e);
        text += "\n";
    }
    return text;
}

bool RaceReplay::Save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Write();
    // A failed open also shows here, since writing to a failed stream does nothing and keeps the
    // error.
    if (!out) Debug::LogError("could not write the replay " + path);
    return static_cast<bool>(out);
}

const ReplayEvent* RaceReplay::Find(ReplayEvent::Kind kind) const {
    for (const ReplayEvent& e : events)
        if (e.kind == kind) return &e;
    return nullptr;
}

const ReplayEvent* RaceReplay::Ending() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (ReplayEvent::EndsRace(it->kind)) return &*it;
    return nullptr;
}

}  // namespace arc
