#include "platform/Text.h"

#include <cstdio>

namespace arc {

size_t Utf8Next(std::string_view text, size_t offset) {
    if (offset >= text.size()) return text.size();
    const unsigned char c = static_cast<unsigned char>(text[offset]);
    size_t len = 1;
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    size_t next = offset + 1;
    // Stop at the first byte that is not a continuation, so a broken sequence never eats text.
    while (next < text.size() && next < offset + len && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    return next;
}

size_t Utf8Length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i = Utf8Next(text, i)) ++count;
    return count;
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace arc
