/*
 * Encodes fixed-size integers, counted strings and UTF-8 characters in the byte forms that
 * ByteReader decodes, appending them to a vector the caller owns.
 */
#include "platform/nrbf/ByteWriter.h"

namespace arc::nrbf {

void ByteWriter::Fixed(uint64_t v, int size) {
    // Room for the largest value, so size must not exceed 8.
    uint8_t bytes[8];
    for (int i = 0; i < size; i++) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
    out.insert(out.end(), bytes, bytes + size);
}

void ByteWriter::LengthPrefixedString(std::string_view text) {
    auto n = static_cast<uint32_t>(text.size());
    while (n >= 0x80) {
        // The cast keeps the low 7 bits plus the flag that more follow: 300 is written as AC 02.
        out.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), text.begin(), text.end());
}

void ByteWriter::Utf8Char(uint32_t cp) {
    if (cp < 0x80) {
        U8(static_cast<uint8_t>(cp));
    } else if (cp < 0x800) {
        U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
        U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // For example, 0x20AC becomes E2 82 AC.
        U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
        U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else {
        U8(static_cast<uint8_t>(0xF0 | ((cp >> 18) & 0x07)));
        U8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
        U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace arc::nrbf
