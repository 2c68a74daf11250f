#pragma once
// Appends little-endian values and length-prefixed strings to a byte buffer.
#include <cstdint>
#include <string_view>
#include <vector>

namespace arc::nrbf {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out(out) {}

    void U8(uint8_t v) { out.push_back(v); }
    void I32(int32_t v) { Fixed(static_cast<uint32_t>(v), 4); }
    void U64(uint64_t v) { Fixed(v, 8); }
    void Fixed(uint64_t v, int size);
    // The UTF-8 byte count as a 7-bit varint, lowest bits first, then the bytes.
    void LengthPrefixedString(std::string_view text);
    void Utf8Char(uint32_t codePoint);

private:
    std::vector<uint8_t>& out;
};

}  // namespace arc::nrbf
