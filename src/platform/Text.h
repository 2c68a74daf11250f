#pragma once
// UTF-8 helpers shared by the text drawing and the headless metrics, and the quoting of text in
// the JSON lines that tools and the browser page read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arc {

// Number of code points (a malformed byte counts as one).
size_t Utf8Length(std::string_view text);
// Byte offset just after the code point that starts at `offset`.
size_t Utf8Next(std::string_view text, size_t offset);
// The text as a JSON string literal: quotes and backslashes escaped, control characters as \u00XX.
std::string JsonString(std::string_view text);

}  // namespace arc
