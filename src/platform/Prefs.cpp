#include "platform/Prefs.h"

#include <map>
#include <sstream>

#include "platform/Log.h"
#include "platform/Storage.h"

namespace arc {

namespace {
// isInt picks the field that counts: number when true, text when false. A getter of the other kind
// treats the value as absent.
struct Value {
    bool isInt = false;
    int number = 0;
    std::string text;
};
struct Table {
    bool loaded = false;
    std::map<std::string, Value> values;
};
Table& T() {
    static Table table;
    return table;
}

// One value a line: "i<TAB>key<TAB>number" or "s<TAB>key<TAB>text", with \t \n \\ escaped.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}
// Undoes Escape in one pass from left to right, so an escaped backslash followed by n gives a
// backslash and an n, not a line break. A lone backslash at the very end is kept.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char n = s[++i];
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

void Parse(const std::string& text, Table& t) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto a = line.find('\t');
        const auto b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) continue;
        const std::string kind = line.substr(0, a), key = Unescape(line.substr(a + 1, b - a - 1));
        const std::string raw = Unescape(line.substr(b + 1));
        Value v;
        if (kind == "i") {
            v.isInt = true;
            try {
                v.number = std::stoi(raw);
            } catch (const std::exception&) {
                continue;  // a damaged line loses its one value, not the others
            }
        } else {
            v.text = raw;
        }
        t.values[key] = v;
    }
}

void EnsureLoaded() {
    Table& t = T();
    if (t.loaded) return;
    t.loaded = true;
    const auto text = Storage::ReadAll(PlayerPrefs::FilePath(), PlayerPrefs::MAX_FILE_BYTES);
    if (text) Parse(*text, t);
}
}  // namespace

std::string PlayerPrefs::ToText() {
    EnsureLoaded();
    std::ostringstream out;
    for (const auto& [key, v] : T().values)
        out << (v.isInt ? "i" : "s") << '\t' << Escape(key) << '\t' << (v.isInt ? std::to_string(v.number) : Escape(v.text)) << '\n';
    return out.str();
}

void PlayerPrefs::FromText(const std::string& text) {
    T() = Table{};
    T().loaded = true;
    Parse(text, T());
}

std::string PlayerPrefs::FilePath() { return Storage::ConfigPath() + "/preferences"; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    EnsureLoaded();
    auto it = T().values.find(key);
    return it != T().values.end() && it->second.isInt ? it->second.number : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    EnsureLoaded();
    T().values[key] = Value{true, value, {}};
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    EnsureLoaded();
    auto it = T().values.find(key);
    return it != T().values.end() && !it->second.isInt ? it->second.text : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    EnsureLoaded();
    T().values[key] = Value{false, 0, value};
}

bool PlayerPrefs::HasKey(const std::string& key) {
    EnsureLoaded();
    return T().values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    EnsureLoaded();
    T().values.erase(key);
}

void PlayerPrefs::DeleteAll() {
    EnsureLoaded();
    T().values.clear();
}

bool PlayerPrefs::Save() {
    std::string error;
    if (!Storage::WriteAtomically(FilePath(), ToText(), &error)) {
        Debug::LogError("could not store the preferences: " + error);
        return false;
    }
    return true;
}

void PlayerPrefs::Reload() {
    // A fresh Table has loaded false, which makes the next line read the file; unsaved changes are
    // lost.
    T() = Table{};
    EnsureLoaded();
}

}  // namespace arc
