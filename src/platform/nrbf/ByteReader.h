#pragma once
// A bounded little-endian cursor over a byte buffer. Every read checks what is left and throws
// FormatError (naming the offset) instead of reading past the end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace arc::nrbf {

class ByteReader {
public:
    ByteReader(std::span<const uint8_t> bytes, size_t offset) : bytes(bytes), pos(offset) {}

    size_t Position() const { return pos; }
    size_t Remaining() const { return bytes.size() - pos; }

    uint8_t U8();
    int32_t I32();
    uint64_t U64();
    // `size` bytes (1, 2, 4 or 8) as a little-endian unsigned value.
    uint64_t Fixed(int size);
    // A LengthPrefixedString: a 7-bit varint byte count (1 to 5 bytes), then UTF-8 bytes.
    std::string LengthPrefixedString();
    // One UTF-8 encoded character (1 to 4 bytes), as its code point.
    uint32_t Utf8Char();

    // Throws FormatError "at byte P: what".
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void FailAt(size_t at, const std::string& what) const;

private:
    void Need(size_t n) const;

    std::span<const uint8_t> bytes;
    size_t pos;
};

}  // namespace arc::nrbf
