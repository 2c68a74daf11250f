/*
 * Hands the NRBF reader streams broken in one way each and checks that it throws a FormatError
 * naming the cause and leaves the caller's offset alone. Each row of CASES pairs a function that
 * lays down the bytes with a piece of the expected message, and one parameterized test runs them.
 * Two more tests cut a valid stream at every length and give the writer graphs it must refuse.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "StreamBytes.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace arc::nrbf {
namespace {

using test::StreamBytes;

// The what text also becomes the test's name, so it must stay unique once its punctuation is
// replaced.
struct MalformedCase {
    const char* what;
    std::function<void(StreamBytes&)> build;
    const char* reason;  // part of the error message
};

// Each Node leaves a member open for the next one to fill, with ids 1, -2, -3 and so on; record
// 10, a null, closes the innermost. A depth of 100 therefore makes 101 nodes.
void Nest(StreamBytes& s, int levels) {
    s.Header().Node(1);
    for (int i = 0; i < levels; i++) s.Node(-2 - i);
    s.U8(10).End();
}

// The reasons are matched as parts of the message, so rewording an error in the reader means
// changing its row here. Rows with counts near 2^31 need the reader to check a count before it
// makes room for it. The nesting of 100000 would exhaust the stack of a reader that recursed
// without a limit, which 100 levels might not.
const MalformedCase CASES[] = {
    {"an empty input", [](StreamBytes&) {}, "too early"},
    {"a stream without its header", [](StreamBytes& s) { s.BoxedInt(1, 4).End(); }, "serialization header"},
    {"an unknown format version", [](StreamBytes& s) { s.U8(0).I32(1).I32(-1).I32(2).I32(0).End(); }, "format version"},
    {"a stream without MessageEnd", [](StreamBytes& s) { s.Header().BoxedInt(1, 4); }, "too early"},
    {"a remoting record", [](StreamBytes& s) { s.Header().U8(21).End(); }, "unknown record type 21"},
    {"an unknown record type", [](StreamBytes& s) { s.Header().U8(0x13).End(); }, "unknown record type 19"},
    {"a second header inside a stream", [](StreamBytes& s) { s.Header().Header().End(); }, "cannot stand at the top level"},
    {"a null run in a member", [](StreamBytes& s) { s.Header().Node(1).U8(13).U8(2).End(); }, "run of nulls cannot fill a member"},
    {"a MessageEnd in a member", [](StreamBytes& s) { s.Header().Node(1).End().End(); }, "cannot stand in a member"},
    {"a string length of 2^32", [](StreamBytes& s) { s.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F).End(); }, "longer than 5 bytes"},
    {"a string longer than the data", [](StreamBytes& s) { s.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0x7F).End(); }, "runs past the end"},
    {"a member count of 2^31 - 1", [](StreamBytes& s) { s.Header().U8(4).I32(1).Text("X").I32(0x7FFFFFFF).End(); }, "member count"},
    {"a negative member count", [](StreamBytes& s) { s.Header().U8(4).I32(1).Text("X").I32(-1).End(); }, "negative member count"},
    {"a primitive array of 2^31 - 1 values", [](StreamBytes& s) { s.Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(13).End(); }, "runs past the end"},
    {"a negative array length", [](StreamBytes& s) { s.Header().U8(17).I32(1).I32(-5).End(); }, "negative array length"},
    {"an object array beyond the slot limit", [](StreamBytes& s) { s.Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End(); }, "exceeds the stream's limit"},
    {"a null run past its array", [](StreamBytes& s) { s.Header().U8(17).I32(1).I32(3).U8(13).U8(4).End(); }, "past the end of its array"},
    {"an empty null run", [](StreamBytes& s) { s.Header().U8(17).I32(1).I32(3).U8(14).I32(0).End(); }, "at least one slot"},
    {"a two-dimensional array", [](StreamBytes& s) { s.Header().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(1).U8(10).End(); }, "one-dimensional"},
    {"an invalid primitive type", [](StreamBytes& s) { s.Header().U8(15).I32(1).I32(1).U8(4).I32(0).End(); }, "invalid primitive type"},
    {"an invalid member type", [](StreamBytes& s) { s.Header().U8(4).I32(1).Text("X").I32(1).Text("m").U8(9).End(); }, "invalid member type"},
    {"an undeclared library", [](StreamBytes& s) { s.Header().U8(5).I32(1).Text("X").I32(0).I32(7).End(); }, "library id 7 is not declared"},
    {"a library declared twice", [](StreamBytes& s) { s.Header().U8(12).I32(2).Text("A").U8(12).I32(2).Text("B").BoxedInt(1, 0).End(); }, "declared twice"},
    {"a ClassWithId before any class", [](StreamBytes& s) { s.Header().U8(1).I32(1).I32(5).End(); }, "has not been read"},
    {"an object id used twice", [](StreamBytes& s) { s.Header().BoxedInt(1, 1).BoxedInt(1, 2).End(); }, "defined twice"},
    {"object id 0", [](StreamBytes& s) { s.Header(0).BoxedInt(0, 1).End(); }, "object id 0"},
    {"a reference to nothing", [](StreamBytes& s) { s.Header().Node(1).Reference(9).End(); }, "id 9"},
    {"a root the stream does not define", [](StreamBytes& s) { s.Header(3).BoxedInt(1, 1).End(); }, "root object"},
    {"a member referring to its own object", [](StreamBytes& s) { s.Header().Node(1).Reference(1).End(); }, "reference loop"},
    {"two objects referring to each other", [](StreamBytes& s) { s.Header().Node(1).Reference(2).Node(2).Reference(1).End(); }, "reference loop"},
    {"a loop reached through an array", [](StreamBytes& s) { s.Header().Node(1).Reference(2).U8(16).I32(2).I32(1).Reference(1).End(); }, "reference loop"},
    {"records nested 100 deep", [](StreamBytes& s) { Nest(s, 100); }, "nest deeper than 64"},
    {"records nested 100000 deep", [](StreamBytes& s) { Nest(s, 100000); }, "nest deeper than 64"},
    {"an invalid UTF-8 character", [](StreamBytes& s) { s.Header().U8(15).I32(1).I32(1).U8(3).U8(0xFF).End(); }, "invalid UTF-8"},
    {"a class without member types and no resolver", [](StreamBytes& s) { s.Header().U8(2).I32(1).Text("X").I32(0).End(); }, "without member types"},
};

class NrbfMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(NrbfMalformed, IsRejectedWithAReason) {
    StreamBytes s;
    GetParam().build(s);
    size_t offset = 0;
    try {
        ReadStream(s.bytes, offset);
        // Reached only when ReadStream returns. An exception of another type is not caught below,
        // and GoogleTest reports it as a failure.
        FAIL() << "read without error";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
        EXPECT_EQ(offset, 0u) << "a failed read leaves the offset where it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, NrbfMalformed, testing::ValuesIn(CASES), [](const testing::TestParamInfo<MalformedCase>& info) {
    std::string name;
    // GoogleTest allows only letters, digits and underscores here, so "object id 0" becomes
    // object_id_0. The cast is needed because isalnum is undefined for negative chars.
    for (const char* c = info.param.what; *c; c++) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(NrbfMalformedStream, EveryTruncationOfAValidStreamIsAnError) {
    StreamBytes s;
    // Library 2 and an object of class Pair with id 1. Member a is a string (type 1), and b is a
    // system class (type 3), which is followed by its class name.
    s.Header().U8(12).I32(2).Text("Game").U8(5).I32(1).Text("Pair").I32(2).Text("a").Text("b").U8(1).U8(3).Text("Sys").I32(2);
    // Member b points forward to object 4, defined in the next record, so a cut between the two
    // leaves a reference open.
    s.U8(6).I32(3).Text("text").Reference(4);
    s.U8(4).I32(4).Text("Sys").I32(0).End();
    size_t offset = 0;
    // The whole stream has to read first; otherwise the errors below could come from something
    // other than the cut.
    ASSERT_NO_THROW(ReadStream(s.bytes, offset));
    // Runs from the empty input to the stream without its last byte, MessageEnd.
    for (size_t n = 0; n < s.bytes.size(); n++) {
        std::vector<uint8_t> cut(s.bytes.begin(), s.bytes.begin() + static_cast<long>(n));
        // Reset for each cut, so that every read starts at the first byte.
        offset = 0;
        EXPECT_THROW(ReadStream(cut, offset), FormatError) << "cut at " << n;
    }
}

TEST(NrbfWriter, RefusesGraphsItCannotWrite) {
    Graph g;
    std::vector<uint8_t> out;
    // A new graph has a null root, which cannot be the object a stream is about.
    EXPECT_THROW(WriteStream(g, out), std::invalid_argument) << "a null root";
    ClassLayout& layout = g.NewLayout("X");
    layout.Add("n", MemberType::OfPrimitive(PrimitiveType::Int32));
    Object& o = g.NewObject(layout);
    // Primitive members are stored without a type in front, so a one-byte Boolean where four bytes
    // are declared would shift all that follows.
    o.values[0] = Value::OfBoolean(true);
    g.root = Value::OfObject(&o);
    EXPECT_THROW(WriteStream(g, out), std::invalid_argument) << "a Boolean in an Int32 member";
}

}  // namespace
}  // namespace arc::nrbf
