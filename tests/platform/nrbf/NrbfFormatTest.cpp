/*
 * Checks the NRBF code in both directions. Graphs built in memory are written, compared with
 * expected bytes and read back, while streams with other record choices are laid down by hand
 * through StreamBytes and given to the reader alone. Most round trips pass through Write and Read.
 * The last tests cover splitting type names and reading collections whose layout differs from what
 * the writer here produces.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "StreamBytes.h"
#include "platform/nrbf/ByteWriter.h"
#include "platform/nrbf/DateTime.h"
#include "platform/nrbf/NetCollections.h"
#include "platform/nrbf/NetTypeName.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace arc::nrbf {
namespace {

using test::StreamBytes;

std::vector<uint8_t> Write(const Graph& g) {
    std::vector<uint8_t> out;
    WriteStream(g, out);
    return out;
}

Graph Read(const std::vector<uint8_t>& bytes, const ReadOptions& options = {}) {
    size_t offset = 0;
    Graph g = ReadStream(bytes, offset, options);
    // ReadStream moves offset past what it consumed, so a leftover byte fails any test that reads
    // through here.
    EXPECT_EQ(offset, bytes.size()) << "the reader stops right after MessageEnd";
    return g;
}

// A string length in bytes and the prefix expected in front of the string.
struct PrefixCase {
    size_t length;
    std::vector<uint8_t> prefix;
};

TEST(NrbfEncoding, StringLengthsAreSevenBitVarintsOfTheUtf8ByteCount) {
    // Lengths sit on both sides of each step: 127 is the last to fit one byte, 16383 the last to
    // fit two. Each byte carries seven bits, lowest first, and its high bit says that more follow:
    // 130 is 2 + 1 * 128, so 0x82, 0x01.
    const PrefixCase cases[] = {{0, {0x00}}, {13, {0x0D}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {130, {0x82, 0x01}},
                                {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}}};
    for (const PrefixCase& c : cases) {
        std::vector<uint8_t> out;
        ByteWriter(out).LengthPrefixedString(std::string(c.length, 'x'));
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
        // With the prefix already compared, the total size shows that it has no further bytes.
        EXPECT_EQ(out.size(), c.prefix.size() + c.length);
        Graph g;
        g.root = g.NewString(std::string(c.length, 'x'));
        EXPECT_EQ(*Read(Write(g)).root.Text(), std::string(c.length, 'x'));
    }
    std::vector<uint8_t> out;
    ByteWriter(out).LengthPrefixedString("Glaci\xC3\xA4r 2");
    // Nine characters but ten bytes, since ä takes two in UTF-8, hence the prefix 0x0A.
    EXPECT_EQ(out, (std::vector<uint8_t>{0x0A, 'G', 'l', 'a', 'c', 'i', 0xC3, 0xA4, 'r', ' ', '2'}));
}

TEST(NrbfEncoding, PrimitivesKeepTheirExactBits) {
    Graph g;
    ClassLayout& layout = g.NewLayout("Sample", "Lib, Version=1.0.0.0");
    layout.Add("f", MemberType::OfPrimitive(PrimitiveType::Single))
        .Add("minus", MemberType::OfPrimitive(PrimitiveType::Single))
        .Add("d", MemberType::OfPrimitive(PrimitiveType::Double))
        .Add("c", MemberType::OfPrimitive(PrimitiveType::Char))
        .Add("m", MemberType::OfPrimitive(PrimitiveType::Decimal));
    Object& o = g.NewObject(layout);
    // Values stand in the order in which the layout added its members. The double is given as raw
    // bits (1.5) and the char as its code (ä); the decimal is text, whose trailing zero has to
    // survive.
    o.values = {Value::OfSingle(30.95f), Value::OfSingle(-1.0f), Value::OfPrimitive(PrimitiveType::Double, 0x3FF8000000000000),
                Value::OfPrimitive(PrimitiveType::Char, 0xE4), Value::OfDecimal(g.KeepText("12.50"))};
    g.root = Value::OfObject(&o);
    std::vector<uint8_t> bytes = Write(g);
    // 30.95f is 0x41F7999A and -1.0f is 0xBF800000, both low byte first. Finding them side by side
    // also shows that nothing is written between two primitive members.
    const uint8_t single[] = {0x9A, 0x99, 0xF7, 0x41, 0x00, 0x00, 0x80, 0xBF};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(single), std::end(single)), bytes.end());
    Graph back = Read(bytes);
    const Object& r = *back.root.AsObject();
    // Bits are compared instead of floats, so even a change in the last place shows.
    EXPECT_EQ(r.values[0].Bits(), 0x41F7999Au);
    EXPECT_EQ(r.values[1].AsSingle(), -1.0f);
    EXPECT_EQ(r.values[2].Bits(), 0x3FF8000000000000u);
    EXPECT_EQ(r.values[3].Bits(), 0xE4u);
    EXPECT_EQ(*r.values[4].Text(), "12.50");
    EXPECT_EQ(r.layout->library, "Lib, Version=1.0.0.0");
}

TEST(NrbfEncoding, DateTimesAreTicksWithTheKindInTheTopTwoBits) {
    DateTime t = DateTime::FromCivil(2026, 12, 23, 14, 5, 0);
    EXPECT_EQ(t.ticks, 639336315000000000);
    // The top bits 10 mark a local time: 0x8000000000000000 plus the ticks, 0x08DF60FDBB950E00,
    // makes this value.
    EXPECT_EQ(t.ToBinaryRaw(), 0x88DF60FDBB950E00u);
    EXPECT_EQ(t.ToIsoText(), "2026-12-23T14:05:00.0000000");
    EXPECT_EQ(DateTime{}.ToIsoText(), "0001-01-01T00:00:00.0000000");
    EXPECT_EQ(DateTime{DateTime::MAX_TICKS}.ToIsoText(), "9999-12-31T23:59:59.9999999");
    EXPECT_EQ(DateTime::FromCivil(2024, 2, 29, 0, 0, 0).ToIsoText(), "2024-02-29T00:00:00.0000000");
    EXPECT_EQ(DateTime::FromBinaryRaw(0x88DF60FDBB950E00u), t);
    // Kind 3, a local time in a repeated daylight-saving hour, reads as Local.
    EXPECT_EQ(DateTime::FromBinaryRaw(0xC8DF60FDBB950E00u), t);
    // The top bits 01 mean Utc; the remaining 0xFF is the tick count.
    EXPECT_EQ(DateTime::FromBinaryRaw(0x40000000000000FFu)->kind, DateTimeKind::Utc);
    // One tick past the last moment of year 9999 gives an empty result instead of a date.
    EXPECT_FALSE(DateTime::FromBinaryRaw(static_cast<uint64_t>(DateTime::MAX_TICKS) + 1));
}

// A number of nulls in a row and the bytes of the record that must stand for them.
struct NullRunCase {
    size_t nulls;
    std::vector<uint8_t> record;
};

TEST(NrbfEncoding, NullRunsUseTheShortestRecordAndReadBackSlotForSlot) {
    // A lone null has a record of its own, 0x0A. Record 0x0D counts in one byte, so it ends at
    // 255; 0x0E takes a four-byte count, low byte first, so 299 = 0x12B becomes 2B 01 00 00.
    const NullRunCase cases[] = {{1, {0x0A}}, {2, {0x0D, 0x02}}, {255, {0x0D, 0xFF}}, {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
                                 {299, {0x0E, 0x2B, 0x01, 0x00, 0x00}}};
    for (const NullRunCase& c : cases) {
        Graph g;
        Array& a = g.NewArray(MemberType::OfString());
        a.elements.push_back(g.NewString("first"));
        // The added slots are default values, which are null, so the run starts right after the
        // string.
        a.elements.resize(c.nulls + 1);
        g.root = Value::OfArray(&a);
        // The run starts at byte 37. The header's 17 bytes are a type byte and four Int32s, and
        // the array record's 9 are its type, id and length.
        std::vector<uint8_t> bytes = Write(g);
        // header, 11 id length, the string record (1 + 4 + 1 + 5 bytes), the run, MessageEnd
        std::vector<uint8_t> run(bytes.begin() + 17 + 9 + 11, bytes.end() - 1);
        EXPECT_EQ(run, c.record) << c.nulls;
        Graph back = Read(bytes);
        ASSERT_EQ(back.root.AsArray()->elements.size(), c.nulls + 1);
        EXPECT_TRUE(back.root.AsArray()->elements.back().IsNull());
    }
}

TEST(NrbfGraph, AnObjectHeldTwiceIsWrittenOnceAndReadBackAsOneObject) {
    Graph g;
    ClassLayout& lap = g.NewLayout("Lap", "Game");
    lap.Add("t", MemberType::OfPrimitive(PrimitiveType::Int32));
    ClassLayout& holder = g.NewLayout("Holder", "Game");
    holder.Add("a", MemberType::OfClass("Lap", "Game")).Add("b", MemberType::OfClass("Lap", "Game")).Add("c", MemberType::OfClass("Lap", "Game"));
    Object& shared = g.NewObject(lap);
    shared.values[0] = Value::OfInt32(7);
    Object& other = g.NewObject(lap);
    other.values[0] = Value::OfInt32(8);
    Object& root = g.NewObject(holder);
    root.values = {Value::OfObject(&shared), Value::OfObject(&shared), Value::OfObject(&other)};
    g.root = Value::OfObject(&root);
    Graph back = Read(Write(g));
    // The counts are taken while reading, so they show which records the writer chose, which the
    // values alone would not.
    EXPECT_EQ(back.recordCounts[static_cast<int>(RecordType::ClassWithMembersAndTypes)], 2) << "Holder and the first Lap";
    EXPECT_EQ(back.recordCounts[static_cast<int>(RecordType::ClassWithId)], 1) << "the second Lap reuses the first's layout";
    EXPECT_EQ(back.recordCounts[static_cast<int>(RecordType::BinaryLibrary)], 1);
    const Object& r = *back.root.AsObject();
    // Pointers are compared, not contents: a reader that made two equal copies would fail here.
    EXPECT_EQ(r.values[0].AsObject(), r.values[1].AsObject());
    EXPECT_NE(r.values[0].AsObject(), r.values[2].AsObject());
    EXPECT_EQ(r.values[2].AsObject()->values[0].AsInt32(), 8);
}

TEST(NrbfReader, AcceptsRecordChoicesOtherWritersMake) {
    // Backward and forward references, a library declared inside an element position, a
    // primitive in an object array, a class record inline in an element slot.
    StreamBytes s;
    // Record 16 is an object array, here with id 1 and five slots.
    s.Header().U8(16).I32(1).I32(5);
    s.U8(6).I32(2).Text("shared");
    s.Reference(2);
    // Points forward: string 3 comes only after the array has ended, so the reader must fill this
    // slot later.
    s.Reference(3);
    // Record 8 is a primitive with its type in front; the second 8 means Int32.
    s.U8(8).U8(8).I32(42);
    // The library record (12) takes no slot; the class record (5) after it fills the fifth. Its id
    // is -4, and its single member "v" is a Boolean (types 0 and 1) from library 9, with the value
    // 1.
    s.U8(12).I32(9).Text("Other, Version=2.0.0.0").U8(5).I32(-4).Text("Inline").I32(1).Text("v").U8(0).U8(1).I32(9).U8(1);
    s.U8(6).I32(3).Text("later").End();
    Graph g = Read(s.bytes);
    const std::vector<Value>& e = g.root.AsArray()->elements;
    ASSERT_EQ(e.size(), 5u);
    // Compares the addresses of the two texts, so an equal copy would not pass.
    EXPECT_EQ(e[0].Text(), e[1].Text()) << "a string referred to again is the same string";
    EXPECT_EQ(*e[2].Text(), "later");
    EXPECT_EQ(e[3].AsInt32(), 42);
    EXPECT_EQ(e[4].AsObject()->layout->library, "Other, Version=2.0.0.0");
    EXPECT_TRUE(e[4].AsObject()->valueType);
}

TEST(NrbfReader, ReadsClassesWrittenWithoutMemberTypesThroughTheResolver) {
    StreamBytes s;
    // Record 2 lists member names without types, so the reader cannot tell that the last four
    // bytes are one Int32.
    s.Header().U8(2).I32(1).Text("System.Int32").I32(1).Text("m_value").I32(31).End();
    EXPECT_THROW(Read(s.bytes), FormatError);
    ReadOptions options;
    // Returning false means the class is unknown; otherwise types gets one entry per member, in
    // the order of the names.
    options.resolver = [](const std::string& name, const std::string&, const std::vector<std::string>&, std::vector<MemberType>& types) {
        if (name != "System.Int32") return false;
        types = {MemberType::OfPrimitive(PrimitiveType::Int32)};
        return true;
    };
    EXPECT_EQ(ReadBoxedInt32(Read(s.bytes, options).root), 31);
}

TEST(NrbfTypeName, SplitsGenericNamesWithAndWithoutLibraries) {
    auto list = ParseTypeName("System.Collections.Generic.List`1[[CourseStatistics, Legacy, Version=1.0.0.0, Culture=neutral]]");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->definition, "System.Collections.Generic.List`1");
    // In double brackets the first comma ends the type name, and the library after it is dropped.
    EXPECT_EQ(list->arguments, (std::vector<std::string_view>{"CourseStatistics"}));
    auto pairs = ParseTypeName("System.Collections.Generic.KeyValuePair`2[[System.Int32, mscorlib],[System.Int32, mscorlib]][]");
    ASSERT_TRUE(pairs);
    EXPECT_EQ(pairs->arguments, (std::vector<std::string_view>{"System.Int32", "System.Int32"}));
    EXPECT_EQ(pairs->suffix, "[]");
    // In single brackets the comma separates two arguments instead, as there is no library.
    auto bare = ParseTypeName("System.Collections.Generic.Dictionary`2[System.Int32,System.Int32]");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->arguments, (std::vector<std::string_view>{"System.Int32", "System.Int32"}));
    auto nested = ParseTypeName("List`1[[List`1[[A, L]], mscorlib]]");
    ASSERT_TRUE(nested);
    // Only the outer library goes; the inner brackets stay whole, so the argument can be parsed
    // again.
    EXPECT_EQ(nested->arguments, (std::vector<std::string_view>{"List`1[[A, L]]"}));
    // One closing bracket is lacking, so no name comes back, not even a partial one.
    EXPECT_FALSE(ParseTypeName("List`1[[A, L]"));
}

TEST(NrbfCollections, ReadersAcceptOtherRuntimesComparersAndArrayDescriptions) {
    Graph g;
    CollectionWriter w(g);
    g.root = w.Int32Dictionary({{261223, 5}, {261222, 2}});
    Object& dictionary = *g.root.AsObject();
    ClassLayout& comparer = g.NewLayout("System.Collections.Generic.Int32EqualityComparer", "");
    comparer.Add("unused", MemberType::OfPrimitive(PrimitiveType::Int32));
    Object& other = g.NewObject(comparer);
    other.values[0] = Value::OfInt32(0);
    // Slot 1 holds the comparer. It now has another class with a member of its own, which the
    // reader has to pass over.
    dictionary.values[1] = Value::OfObject(&other);
    EXPECT_EQ(ReadInt32Dictionary(Read(Write(g)).root), (std::vector<std::pair<int32_t, int32_t>>{{261223, 5}, {261222, 2}}));

    Graph q;
    CollectionWriter qw(q);
    DateTime t = DateTime::FromCivil(2026, 1, 2, 3, 4, 5);
    q.root = qw.DateTimeQueue({t});
    // The object shows its layout as const, so the cast allows changing it in place. The writer
    // then describes the first member as a primitive array while its value stays the same.
    ClassLayout& described = const_cast<ClassLayout&>(*q.root.AsObject()->layout);
    described.members[0].type = MemberType::OfPrimitiveArray(PrimitiveType::DateTime);
    EXPECT_EQ(ReadDateTimeQueue(Read(Write(q)).root), std::vector<DateTime>{t});
}

}  // namespace
}  // namespace arc::nrbf
