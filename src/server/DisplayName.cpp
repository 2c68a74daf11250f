#include "server/DisplayName.h"

#include <array>
#include <cctype>

namespace arc::server {

namespace {
constexpr size_t MIN_CHARACTERS = 3;
constexpr size_t MAX_CHARACTERS = 16;

// The Swedish letters in UTF-8 (two bytes each, 0xC3 then this) and the base letter they fold to.
struct Swedish {
    unsigned char second;
    char base;
};
constexpr std::array<Swedish, 6> SWEDISH = {{{0xA5, 'a'}, {0xA4, 'a'}, {0xB6, 'o'}, {0x85, 'a'}, {0x84, 'a'}, {0x96, 'o'}}};

// One character of a name: its folded letter or digit, or ' ' for a separator, or 0 when the
// character is not allowed. Advances `i` past it.
char NextFolded(const std::string& name, size_t& i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == 0xC3 && i + 1 < name.size()) {
        for (const Swedish& s : SWEDISH)
            if (static_cast<unsigned char>(name[i + 1]) == s.second) {
                i += 2;
                return s.base;
            }
        ++i;
        return 0;
    }
    ++i;
    if (std::isalpha(c)) return static_cast<char>(std::tolower(c));
    if (std::isdigit(c)) return static_cast<char>(c);
    if (c == ' ' || c == '-' || c == '_') return ' ';
    return 0;
}

char LookAlike(char c) {
    switch (c) {
        case '0': return 'o';
        case '1': return 'l';
        case 'i': return 'l';
        case '3': return 'e';
        case '5': return 's';
        default: return c;
    }
}

constexpr std::array<const char*, 10> RESERVED = {"admin", "administrator", "arcrally", "arc rally", "moderator",
                                                  "support", "system", "server", "official", "driver player"};
}  // namespace

std::string CheckDisplayName(const std::string& name) {
    if (name.size() > MAX_CHARACTERS * 2) return "a name has at most 16 characters";
    size_t characters = 0;
    char previous = ' ';
    for (size_t i = 0; i < name.size();) {
        const char folded = NextFolded(name, i);
        if (!folded) return "a name has only letters, digits, spaces, '-' and '_'";
        if (folded == ' ' && previous == ' ')
            return characters == 0 ? "a name starts with a letter or a digit" : "a name has no two separators in a row";
        previous = folded;
        ++characters;
    }
    if (characters < MIN_CHARACTERS) return "a name has at least 3 characters";
    if (characters > MAX_CHARACTERS) return "a name has at most 16 characters";
    if (previous == ' ') return "a name ends with a letter or a digit";
    if (IsReservedName(name)) return "that name is reserved";
    return "";
}

std::string NameKey(const std::string& name) {
    std::string key;
    for (size_t i = 0; i < name.size();) {
        const char folded = NextFolded(name, i);
        if (folded && folded != ' ') key += LookAlike(folded);
    }
    return key;
}

bool IsReservedName(const std::string& name) {
    const std::string key = NameKey(name);
    for (const char* reserved : RESERVED)
        if (key.find(NameKey(reserved)) != std::string::npos) return true;
    return false;
}

std::string DefaultDisplayName(const std::string& accountId) { return "Driver " + accountId.substr(0, 8); }

}  // namespace arc::server
