#pragma once
// Builds NRBF bytes by hand for tests of encodings a writer never produces.
#include <cstdint>
#include <string>
#include <vector>

namespace arc::test {

class StreamBytes {
public:
    StreamBytes& U8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    StreamBytes& I32(int32_t v) {
        for (int i = 0; i < 4; i++) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // A length-prefixed string with a one-byte length.
    StreamBytes& Text(const std::string& s) {
        U8(static_cast<uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    StreamBytes& End() { return U8(11); }
    // SystemClassWithMembersAndTypes "System.Int32" { m_value: Int32 = v }.
    StreamBytes& BoxedInt(int32_t id, int32_t v) { return U8(4).I32(id).Text("System.Int32").I32(1).Text("m_value").U8(0).U8(8).I32(v); }
    // SystemClassWithMembersAndTypes `name` with one member `next` of type Object.
    StreamBytes& Node(int32_t id, const std::string& name = "Node") { return U8(4).I32(id).Text(name).I32(1).Text("next").U8(2); }
    StreamBytes& Reference(int32_t id) { return U8(9).I32(id); }

    std::vector<uint8_t> bytes;
};

}  // namespace arc::test
