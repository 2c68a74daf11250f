/*
 * Keeps a profile's cloud data in text files: sign-in state, saved games, achievements and scores.
 * A read parses the whole file, and a write builds the full text and hands it to
 * Storage::WriteAtomically. Nothing is cached, so changing one achievement or score means reading
 * the collection, editing it and writing all of it back. A saved game with a bad header is refused
 * entirely, while the score list merely skips lines it cannot parse.
 */
#include "platform/services/LocalCloudStore.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <utility>

#include "platform/Storage.h"

namespace arc {

namespace {

constexpr const char* SAVED_GAME_MAGIC = "arcrally-saved-game 1";

// Blank lines are dropped, so callers never see an empty entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// "key value" -> value, when the line starts with the key.
std::optional<std::string> ValueOf(const std::string& line, const std::string& key) {
    // The length test comes first because line[key.size()] is read last. "played-ms 1500" gives
    // "1500"; "played-msx 1" fails for want of the space.
    if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != ' ')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

std::optional<int64_t> ToInt64(const std::string& text) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        // stoll stops at the first character it cannot use: "12x" yields 12 with used at 2 of 3,
        // and is rejected here. Text without digits or out of range throws instead.
        if (used != text.size()) return std::nullopt;
        return static_cast<int64_t>(v);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A description is one header line: line breaks would end it early.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

struct SavedGameHeader {
    std::optional<int64_t> playedMs;
    std::optional<int64_t> modifiedMs;
    std::string description;
};

// Reads the header lines; false when one is not what the layout says.
bool ParseHeader(const std::string& header, SavedGameHeader& out) {
    std::vector<std::string> lines = Lines(header);
    if (lines.empty() || lines[0] != SAVED_GAME_MAGIC) return false;
    for (size_t i = 1; i < lines.size(); i++) {
        if (auto v = ValueOf(lines[i], "played-ms")) out.playedMs = ToInt64(*v);
        else if (auto m = ValueOf(lines[i], "modified-ms")) out.modifiedMs = ToInt64(*m);
        else if (auto d = ValueOf(lines[i], "description")) out.description = *d;
        else if (lines[i] != "description") return false;
    }
    // A missing or malformed number leaves its optional empty, so both cases are caught here. The
    // order of the lines after the first does not matter.
    return out.playedMs && *out.playedMs >= 0 && out.modifiedMs;
}

}  // namespace

LocalCloudStore::LocalCloudStore(std::string f, std::string p) : folder(std::move(f)), profile(std::move(p)) {}

bool LocalCloudStore::IsValidName(const std::string& name) {
    // Names become parts of file paths. Refusing a leading dot rules out "." and "..", and the
    // character list below has no slash or backslash.
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative values, which a signed char can hold.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ' ';
    });
}

StoredProfile LocalCloudStore::ReadProfile() const {
    StoredProfile state;
    // The profile's own name is the default, kept when the file cannot be read or has no name
    // line.
    state.name = profile;
    const std::optional<std::string> text = Storage::ReadAll(PathOf("profile"));
    if (!text) return state;
    for (const std::string& line : Lines(*text)) {
        if (auto v = ValueOf(line, "signed-out")) state.signedOut = *v == "1";
        else if (auto n = ValueOf(line, "name")) state.name = *n;
    }
    return state;
}

bool LocalCloudStore::WriteProfile(const StoredProfile& state, std::string* error) const {
    const std::string text = std::string("signed-out ") + (state.signedOut ? "1" : "0") + "\nname " + OneLine(state.name) + "\n";
    return Storage::WriteAtomically(PathOf("profile"), text, error);
}

std::optional<StoredSavedGame> LocalCloudStore::ReadSavedGame(const std::string& name, std::string* damage) const {
    // No result means either no such saved game or a damaged one. Only the second fills this text,
    // so a caller that must tell them apart has to pass it.
    if (damage) damage->clear();
    const std::string path = PathOf("saves/" + name);
    if (!Storage::Exists(path)) return std::nullopt;
    const std::optional<std::string> text = Storage::ReadAll(path);
    // The first blank line ends the header. The description is kept to one line when written, so
    // it cannot end the header early, and later blank lines belong to the bytes. A failed read
    // takes the damaged path too.
    const size_t end = text ? text->find("\n\n") : std::string::npos;
    SavedGameHeader header;
    if (end == std::string::npos || !ParseHeader(text->substr(0, end), header)) {
        if (damage) *damage = "the saved game " + name + " is damaged";
        return std::nullopt;
    }
    StoredSavedGame game;
    game.playedTime = std::chrono::milliseconds(*header.playedMs);
    game.lastModifiedMs = *header.modifiedMs;
    game.description = header.description;
    // Skips the two line breaks. When nothing follows them, the bytes are simply empty.
    game.bytes.assign(text->begin() + static_cast<std::ptrdiff_t>(end + 2), text->end());
    return game;
}

bool LocalCloudStore::WriteSavedGame(const std::string& name, const StoredSavedGame& game, std::string* error) const {
    std::string text = std::string(SAVED_GAME_MAGIC) + "\nplayed-ms " + std::to_string(game.playedTime.count()) +
                       "\nmodified-ms " + std::to_string(game.lastModifiedMs) + "\ndescription " +
                       OneLine(game.description) + "\n\n";
    // The bytes go in raw and last, so they need neither escaping nor a stored length.
    text.append(game.bytes.begin(), game.bytes.end());
    return Storage::WriteAtomically(PathOf("saves/" + name), text, error);
}

std::set<std::string> LocalCloudStore::ReadAchievements() const {
    const std::optional<std::string> text = Storage::ReadAll(PathOf("achievements"));
    std::set<std::string> ids;
    if (!text) return ids;
    for (const std::string& line : Lines(*text)) ids.insert(line);
    return ids;
}

bool LocalCloudStore::WriteAchievements(const std::set<std::string>& ids, std::string* error) const {
    std::string text;
    for (const std::string& id : ids) text += id + "\n";
    return Storage::WriteAtomically(PathOf("achievements"), text, error);
}

std::map<std::string, int64_t> LocalCloudStore::ReadScores(const std::string& of) const {
    // An empty argument means this store's own profile; a name from Profiles() reads that player's
    // scores instead.
    const std::optional<std::string> text = Storage::ReadAll(ProfileFolder(of.empty() ? profile : of) + "/scores");
    std::map<std::string, int64_t> best;
    if (!text) return best;
    for (const std::string& line : Lines(*text)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        // "palm", a tab and 41230 become the entry palm = 41230. If a board appears twice, the
        // later line wins, whichever score is better.
        if (auto v = ToInt64(line.substr(tab + 1))) best[line.substr(0, tab)] = *v;
    }
    return best;
}

// Writes the map as given and compares nothing with the file, so keeping the better score is up to
// the caller.
bool LocalCloudStore::WriteScores(const std::map<std::string, int64_t>& best, std::string* error) const {
    std::string text;
    for (const auto& [board, score] : best) text += board + "\t" + std::to_string(score) + "\n";
    return Storage::WriteAtomically(PathOf("scores"), text, error);
}

std::vector<std::string> LocalCloudStore::Profiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code a missing folder gives an empty list instead of an exception.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(ec) && IsValidName(name)) names.push_back(name);
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace arc
