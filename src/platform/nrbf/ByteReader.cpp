/*
 * Decodes numbers, strings and characters from a byte span, moving pos past what it has read.
 * Bytes are touched only after Need() or a length check has found enough of them left. Malformed
 * strings and characters are reported at the offset where they start.
 */
#include "platform/nrbf/ByteReader.h"

#include "platform/nrbf/NrbfTypes.h"

namespace arc::nrbf {

void ByteReader::FailAt(size_t at, const std::string& what) const {
    throw FormatError("at byte " + std::to_string(at) + ": " + what);
}

void ByteReader::Fail(const std::string& what) const {
    FailAt(pos, what);
}

// Compares n with what is left instead of adding it to pos, a sum that could wrap around.
void ByteReader::Need(size_t n) const {
    if (Remaining() < n) Fail("the data ends " + std::to_string(n - Remaining()) + " byte(s) too early");
}

uint8_t ByteReader::U8() {
    Need(1);
    return bytes[pos++];
}

uint64_t ByteReader::Fixed(int size) {
    Need(static_cast<size_t>(size));
    uint64_t v = 0;
    for (int i = 0; i < size; i++) v |= static_cast<uint64_t>(bytes[pos + i]) << (8 * i);
    pos += static_cast<size_t>(size);
    return v;
}

int32_t ByteReader::I32() {
    return static_cast<int32_t>(static_cast<uint32_t>(Fixed(4)));
}

uint64_t ByteReader::U64() {
    return Fixed(8);
}

std::string ByteReader::LengthPrefixedString() {
    size_t start = pos;
    uint32_t length = 0;
    // Each byte gives 7 bits, lowest first: AC 02 is 0x2C + (2 << 7) = 300. The test on the fifth
    // byte also refuses a continuation bit, so the loop ends there at the latest.
    for (int i = 0;; i++) {
        uint8_t b = U8();
        // The fifth byte holds the top 4 bits of a 32-bit count; a longer count is malformed.
        if (i == 4 && (b & 0xF8) != 0) FailAt(start, "string length prefix is longer than 5 bytes or above 2^31");
        length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) break;
    }
    // Checked before the string is built, so a huge count allocates nothing.
    if (length > Remaining()) FailAt(start, "string of " + std::to_string(length) + " bytes runs past the end");
    std::string text(reinterpret_cast<const char*>(bytes.data() + pos), length);
    pos += length;
    return text;
}

uint32_t ByteReader::Utf8Char() {
    size_t start = pos;
    uint8_t lead = U8();
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) FailAt(start, "invalid UTF-8 character");
    // The shifted mask strips the length marker from the lead byte: E2 82 AC gives 0x2, then 0x82,
    // then 0x20AC.
    uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; i++) {
        uint8_t b = U8();
        if ((b & 0xC0) != 0x80) FailAt(start, "invalid UTF-8 character");
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

}  // namespace arc::nrbf
