// The reference files written by .NET's own binary formatter: each one reads to exactly the
// values of its sidecar, and our writer gives back the same bytes wherever the record holds
// everything the runtime wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "JsonParse.h"
#include "TestFiles.h"
#include "player/save/SaveData.h"
#include "player/save/SaveFile.h"

namespace arc {
namespace {

using test::ParseJson;
using test::ReadBytes;
using test::ReadText;
using test::VectorPath;

struct VectorCase {
    const char* name;
    // The version stored in the file, which may be older or newer than the version this code
    // writes.
    int32_t fileVersion;
    // How many leading values the version lets through: 27 for version 1, 29 for version 3 and 30
    // from version 4 on. A version 5 file yields no more than 30 either.
    int valuesRead;
    // Streams whose bytes depend on the runtime collection's history, which the record does
    // not keep: value 10 of populated-v4 is a queue whose slots have wrapped round (and still
    // hold dequeued times), value 21 an event list whose first element was replaced in place
    // (its change counter is 4, not 3).
    std::set<int> historyDependent;
};

const VectorCase VECTORS[] = {
    {"default-v4", 4, 30, {}},
    {"populated-v4", 4, 30, {10, 21}},
    {"v1", 1, 27, {}},
    {"v3", 3, 29, {}},
    {"v5-extra", 5, 30, {}},
};

// Runs each test below once per entry of VECTORS. The file is read from disk anew on every call,
// so a test may change its copy of the bytes without affecting another.
class SaveVector : public testing::TestWithParam<VectorCase> {
protected:
    std::string File() const { return std::string(GetParam().name) + ".gamesave"; }
    std::vector<uint8_t> Bytes() const { return ReadBytes(VectorPath(File())); }
    Json Sidecar() const { return ParseJson(ReadText(VectorPath(std::string(GetParam().name) + ".json"))); }
};

TEST_P(SaveVector, LoadsAsFarAsItsVersionGatesAllow) {
    SaveData data;
    SaveLoadReport report = data.Load(Bytes());
    EXPECT_TRUE(report.Ok()) << report.error;
    EXPECT_EQ(report.fileVersion, GetParam().fileVersion);
    EXPECT_EQ(report.valuesRead, GetParam().valuesRead);
    // Load reports the file's version but leaves the record at SAVEFILE_VERSION, so a record read
    // from an old file is saved again as the current version.
    EXPECT_EQ(data.savefileVersion, SaveData::SAVEFILE_VERSION) << "the version read is not stored";
}

TEST_P(SaveVector, PrintsExactlyWhatItsSidecarSays) {
    Json printed = SaveFileJson(File(), Bytes());
    Json sidecar = Sidecar();
    // Goes through the printed keys and finds each by name in the sidecar, so the order of the
    // top-level keys does not matter and the sidecar may hold further keys.
    for (size_t i = 0; i < printed.keys.size(); i++) {
        const std::string& key = printed.keys[i];
        ASSERT_NE(sidecar.Get(key), nullptr) << key;
        EXPECT_EQ(CompactJson(printed.items[i]), CompactJson(*sidecar.Get(key))) << key;
    }
}

TEST_P(SaveVector, IsWrittenBackByteForByte) {
    std::vector<uint8_t> reference = Bytes();
    SaveData data;
    SaveLoadReport theirs = data.Load(reference);
    // Load leaves savefileVersion at 4, so the file's own number is put in by hand. Without this
    // the version stream of v1, v3 and v5-extra would be written as 4 and differ from the
    // reference.
    data.savefileVersion = theirs.fileVersion;
    std::vector<uint8_t> written = data.Serialize();
    // Our own output is loaded again just to learn where each stream begins. A history-dependent
    // value may have another length than in the reference and shift all later ones, so streams are
    // compared by their own spans, not at equal file offsets.
    SaveLoadReport ours = SaveData().Load(written);
    ASSERT_TRUE(ours.Ok()) << ours.error;
    for (int i = 0; i < theirs.valuesRead; i++) {
        // The set holds value numbers counted from 1 while `i` counts from 0: i = 9 is value 10.
        if (GetParam().historyDependent.count(i + 1)) continue;
        const SaveStreamSpan& a = theirs.streams[static_cast<size_t>(i)];
        const SaveStreamSpan& b = ours.streams[static_cast<size_t>(i)];
        EXPECT_TRUE(std::equal(reference.begin() + static_cast<long>(a.offset), reference.begin() + static_cast<long>(a.offset + a.length),
                               written.begin() + static_cast<long>(b.offset), written.begin() + static_cast<long>(b.offset + b.length)) &&
                    a.length == b.length)
            << "value " << i + 1;
    }
}

TEST_P(SaveVector, CutAtAnyByteFailsAndKeepsTheValuesBeforeTheCut) {
    std::vector<uint8_t> bytes = Bytes();
    SaveLoadReport full = SaveData().Load(bytes);
    // Stops short of endOffset, since a file cut exactly there still holds all values. In v5-extra
    // the bytes behind it belong to a stream that is not read at all.
    for (size_t cut = 0; cut < full.endOffset; cut++) {
        SaveLoadReport report = SaveData().Load(std::span<const uint8_t>(bytes.data(), cut));
        int complete = 0;
        // Counts the streams that end at or before the cut. A stream of 50 bytes at offset 100 is
        // complete with cut = 150 but not with cut = 149.
        while (complete < full.valuesRead && full.streams[static_cast<size_t>(complete)].offset + full.streams[static_cast<size_t>(complete)].length <= cut)
            complete++;
        // A cut exactly between two streams must fail as well: the values before it are whole, but
        // the next one is missing.
        ASSERT_FALSE(report.Ok()) << "cut at " << cut;
        ASSERT_EQ(report.valuesRead, complete) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(ReferenceFiles, SaveVector, testing::ValuesIn(VECTORS), [](const testing::TestParamInfo<VectorCase>& info) {
    std::string name = info.param.name;
    // GoogleTest accepts only letters, digits and underscores in parameter names, so default-v4
    // becomes default_v4.
    for (char& c : name) c = c == '-' ? '_' : c;
    return name;
});

TEST(SaveFilePrinter, LaysOutJsonExactlyAsTheSidecars) {
    for (const VectorCase& v : VECTORS) {
        std::string text = ReadText(VectorPath(std::string(v.name) + ".json"));
        // Parsing and writing again must give the identical text, so spacing, key order and the
        // form of numbers all count here, unlike in the comparisons through CompactJson.
        EXPECT_EQ(WriteJson(ParseJson(text)), text) << v.name;
    }
}

TEST(SaveFileVersions, AFileOfAnOlderVersionLeavesTheLaterValuesAsTheyWere) {
    SaveData data;
    data.rewardedChallengeCourses = {"Palm Island 2"};
    data.boughtOneTimeProducts = {"remove_ads"};
    data.hasReceivedTutorialReward = true;
    data.coinsCount = 1;
    ASSERT_TRUE(data.Load(ReadBytes(VectorPath("v1.gamesave"))).Ok());
    EXPECT_EQ(data.coinsCount, 500);
    EXPECT_TRUE(data.hasDisplayedReviewQuestion);
    EXPECT_EQ(data.rewardedChallengeCourses, std::vector<std::string>{"Palm Island 2"});
    EXPECT_EQ(data.boughtOneTimeProducts, std::vector<std::string>{"remove_ads"});
    EXPECT_TRUE(data.hasReceivedTutorialReward);

    data.boughtOneTimeProducts.clear();
    ASSERT_TRUE(data.Load(ReadBytes(VectorPath("v3.gamesave"))).Ok());
    EXPECT_TRUE(data.rewardedChallengeCourses.empty());
    EXPECT_EQ(data.boughtOneTimeProducts, std::vector<std::string>{"remove_ads"});
    EXPECT_TRUE(data.hasReceivedTutorialReward);

    SaveLoadReport v5 = data.Load(ReadBytes(VectorPath("v5-extra.gamesave")));
    EXPECT_EQ(v5.endOffset, 7066u) << "the 31st stream is left unread";
    EXPECT_TRUE(data.hasReceivedTutorialReward);
    EXPECT_EQ(SaveData().Serialize().size(), 7066u) << "a record of this version writes all 30 values as version 4";
}

// A file of a later version is not downgraded by the first save: its version and the values this
// version does not know are written back after the 30 it knows.
TEST(SaveFileVersions, ALaterVersionsFileIsWrittenBackWithItsVersionAndItsUnknownValues) {
    const std::vector<uint8_t> original = ReadBytes(VectorPath("v5-extra.gamesave"));
    SaveData data;
    ASSERT_TRUE(data.Load(original).Ok());
    EXPECT_EQ(data.Serialize(), original) << "an unchanged record writes the same file back";

    data.diamondsCount = 42;
    SaveData again;
    const SaveLoadReport report = again.Load(data.Serialize());
    ASSERT_TRUE(report.Ok()) << report.error;
    EXPECT_EQ(report.fileVersion, 5);
    EXPECT_EQ(again.diamondsCount, 42);
    const std::vector<uint8_t> tail(original.begin() + 7066, original.end());
    EXPECT_EQ(again.laterValues, tail) << "value 31 is there, as it was";
}

TEST(SaveFileLoad, ValuesBeforeAFailingOneAreKeptAndTheRestAreLeftAlone) {
    std::vector<uint8_t> bytes = ReadBytes(VectorPath("populated-v4.gamesave"));
    SaveLoadReport full = SaveData().Load(bytes);
    const SaveStreamSpan& fifth = full.streams[4];
    // XOR with 0xFF changes the byte whatever it held, so the stream is certain to be damaged.
    bytes[fifth.offset + 1] ^= 0xFF;  // the root id in the header of value 5
    SaveData data;
    // A marker for the failing value itself: if it is still 77 after the load, the broken stream
    // left nothing half assigned.
    data.ticketChallengeFreeCount = 77;
    SaveLoadReport report = data.Load(bytes);
    EXPECT_EQ(report.valuesRead, 4);
    EXPECT_NE(report.error.find("value 5 (ticketChallengeFreeCount)"), std::string::npos) << report.error;
    EXPECT_EQ(data.totalPlaytimeInSeconds, 187342);
    EXPECT_EQ(data.courseStatistics.size(), 3u);
    EXPECT_EQ(data.ticketChallengeCount, 12);
    EXPECT_EQ(data.ticketChallengeFreeCount, 77);
    EXPECT_EQ(data.coinsCount, 500);
}

TEST(SaveFileCommands, WriteCheckAndPrintAFile) {
    std::string path = testing::TempDir() + "commands.gamesave";
    std::filesystem::remove(path);
    EXPECT_EQ(SaveFileWriteDefault(path), "");
    EXPECT_NE(SaveFileWriteDefault(path), "") << "an existing file is not replaced";
    EXPECT_EQ(ReadBytes(path), ReadBytes(VectorPath("default-v4.gamesave")));
    EXPECT_EQ(SaveFileCheck(path), "");
    std::ostringstream printed;
    EXPECT_EQ(SaveFilePrint(path, printed), "");
    EXPECT_EQ(CompactJson(*ParseJson(printed.str()).Get("values")), CompactJson(*ParseJson(ReadText(VectorPath("default-v4.json"))).Get("values")));

    std::vector<uint8_t> cut = ReadBytes(path);
    cut.resize(100);
    test::WriteBytes(path, cut);
    EXPECT_NE(SaveFileCheck(path).find("value 2 (totalPlaytimeInSeconds)"), std::string::npos);
    std::ostringstream partial;
    EXPECT_NE(SaveFilePrint(path, partial), "");
    EXPECT_NE(partial.str().find("\"error\""), std::string::npos);
    EXPECT_NE(SaveFileCheck(testing::TempDir() + "missing.gamesave").find("cannot open"), std::string::npos);
}

TEST(SaveFileLoad, ReadsValuesWrittenWithoutMemberTypes) {
    // Value 2 as a SystemClassWithMembers record: the member's type comes from what the game
    // knows of System.Int32.
    std::vector<uint8_t> defaults = SaveData().Serialize();
    SaveLoadReport layout = SaveData().Load(defaults);
    // The file is put together from three pieces: the first stream as our writer made it, the
    // handmade one for value 2, and everything from the third stream on. The streams follow one
    // another without a gap or a table of offsets, so a replacement of another length is fine.
    std::vector<uint8_t> bytes(defaults.begin(), defaults.begin() + static_cast<long>(layout.streams[1].offset));
    const uint8_t untyped[] = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,
                               0x02, 1, 0, 0, 0, 12, 'S', 'y', 's', 't', 'e', 'm', '.', 'I', 'n', 't', '3', '2',
                               1, 0, 0, 0, 7, 'm', '_', 'v', 'a', 'l', 'u', 'e', 0x39, 0x30, 0, 0, 0x0B};
    bytes.insert(bytes.end(), std::begin(untyped), std::end(untyped));
    bytes.insert(bytes.end(), defaults.begin() + static_cast<long>(layout.streams[2].offset), defaults.end());
    SaveData data;
    SaveLoadReport report = data.Load(bytes);
    EXPECT_TRUE(report.Ok()) << report.error;
    EXPECT_EQ(data.totalPlaytimeInSeconds, 12345);
    // The counts are indexed by record type, and SystemClassWithMembers is type 2 in .NET's binary
    // format. Exactly one means that the handmade stream was read as such and that our writer
    // produced none elsewhere.
    EXPECT_EQ(report.recordCounts[2], 1);
}

}  // namespace
}  // namespace arc
