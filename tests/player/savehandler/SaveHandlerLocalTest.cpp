// The save handler and the local file: start-up load, backups, play time, failed writes,
// the delete operations. The player is signed out throughout.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "SaveTestFixture.h"

namespace arc::test {
namespace {

// A good file cut off inside value 10: values 1 to 9 read, the rest do not.
std::vector<uint8_t> TruncatedBytes(const SaveData& record) {
    std::vector<uint8_t> bytes = Bytes(record);
    SaveData probe;
    // Loading the complete bytes once reports where each value starts. Index 9 is the tenth value,
    // and five bytes past its start the cut falls inside it.
    const SaveLoadReport report = probe.Load(std::span<const uint8_t>(bytes));
    bytes.resize(report.streams[9].offset + 5);
    return bytes;
}

enum class OnDisk { Nothing, Good, Truncated };

// File and backup hold different coins, so the expected count names the source: 111 for the file,
// 222 for the backup, 500 for the defaults. The coins of a side that is Nothing are not used.
struct LoadCase {
    const char* name;
    OnDisk file;
    int32_t fileCoins;
    OnDisk backup;
    int32_t backupCoins;
    int32_t expectedCoins;
    bool unreadableLogged;
};

class InitLoadFromDisk : public SaveHandlerTest, public ::testing::WithParamInterface<LoadCase> {};

// Nothing matches neither condition, so the path stays absent.
void Place(const std::string& path, OnDisk what, int32_t coins) {
    if (what == OnDisk::Good) WriteBytes(path, Bytes(RecordWithCoins(coins)));
    if (what == OnDisk::Truncated) WriteBytes(path, TruncatedBytes(RecordWithCoins(coins)));
}

TEST_P(InitLoadFromDisk, TakesTheFileOrItsBackupAndLeavesAReadableFile) {
    const LoadCase& c = GetParam();
    Place(FilePath(), c.file, c.fileCoins);
    Place(FilePath() + ".bak", c.backup, c.backupCoins);
    // Taken before InitLoad, which may replace the file. It is empty when there is no file.
    const std::vector<uint8_t> original = ReadBytes(FilePath());

    Handler().InitLoad();

    EXPECT_TRUE(Handler().IsInitialized());
    EXPECT_EQ(Record().coinsCount, c.expectedCoins);
    // Comparing with the flag also checks that the error is absent in the rows that expect none.
    EXPECT_EQ(Logged("Could not open save file", LogLevel::Error), c.unreadableLogged);
    SaveData onDisk;
    ASSERT_TRUE(ReadRecord(FilePath(), onDisk)) << "the save file must exist and read after InitLoad";
    EXPECT_EQ(onDisk.coinsCount, c.expectedCoins);
    EXPECT_EQ(onDisk.savefileVersion, 4);
    if (c.file == OnDisk::Good) {
        EXPECT_EQ(ReadBytes(FilePath()), original) << "a good file is left as it is";
    }
    if (c.file == OnDisk::Truncated) {
        EXPECT_EQ(ReadBytes(FilePath() + ".unreadable-1"), original) << "the unreadable file is kept aside";
    }
}

// When file and backup are both cut, the file's own early values win: 777, not 222. A missing file
// with a backup present is restored from it without an error being logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitLoadFromDisk,
    ::testing::Values(LoadCase{"NoFileWritesTheDefaults", OnDisk::Nothing, 0, OnDisk::Nothing, 0, 500, false},
                      LoadCase{"GoodFile", OnDisk::Good, 111, OnDisk::Good, 222, 111, false},
                      LoadCase{"CorruptFileWithGoodBackup", OnDisk::Truncated, 777, OnDisk::Good, 222, 222, true},
                      LoadCase{"CorruptFileWithoutBackupKeepsValuesReadBeforeTheFault", OnDisk::Truncated, 777,
                               OnDisk::Nothing, 0, 777, true},
                      LoadCase{"CorruptFileAndCorruptBackup", OnDisk::Truncated, 777, OnDisk::Truncated, 222, 777, true},
                      LoadCase{"MissingFileWithBackupFromAnInterruptedWrite", OnDisk::Nothing, 0, OnDisk::Good, 333, 333, false}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(SaveHandlerTest, CorruptFileWithoutBackupKeepsTheLaterValuesAtTheirDefaults) {
    SaveData saved = RecordWithCoins(777);
    // Coins lie before the cut in value 10 and survive; this value lies after it and keeps the
    // default of a new record.
    saved.lastPlayedChallengeCourse = "Desert 4";  // value 14, beyond the cut
    WriteBytes(FilePath(), TruncatedBytes(saved));
    Handler().InitLoad();
    EXPECT_EQ(Record().coinsCount, 777);
    EXPECT_EQ(Record().lastPlayedChallengeCourse, "Palm Island 1");
}

TEST_F(SaveHandlerTest, SecondInitLoadDoesNothing) {
    Handler().InitLoad();
    // The file now says 42 while the live record holds 500, so a second load would show in the
    // coin count.
    WriteBytes(FilePath(), Bytes(RecordWithCoins(42)));
    Handler().InitLoad();
    EXPECT_EQ(Record().coinsCount, 500);
}

TEST_F(SaveHandlerTest, SaveAddsWholeGameSecondsSinceTheLastWrite) {
    Handler().InitLoad();
    Advance(10.7);
    Handler().Save();
    EXPECT_EQ(Record().totalPlaytimeInSeconds, 10);
    Advance(0.5);  // with the 0.7 dropped by the last save, not a whole second
    Handler().Save();
    EXPECT_EQ(Record().totalPlaytimeInSeconds, 10);
    Time::SetTimeScale(0.0f);  // a paused race: the game clock stands still
    Advance(100.0);
    Time::SetTimeScale(1.0f);
    Advance(2.0);
    Handler().Save();
    EXPECT_EQ(Record().totalPlaytimeInSeconds, 12);
    SaveData onDisk;
    ASSERT_TRUE(ReadRecord(FilePath(), onDisk));
    EXPECT_EQ(onDisk.totalPlaytimeInSeconds, 12);
}

TEST_F(SaveHandlerTest, SaveKeepsThePreviousFileAsTheBackup) {
    Handler().InitLoad();
    Record().coinsCount = 1;
    Handler().Save();
    // These are the bytes of the first save; the second save must move them to the backup
    // unchanged.
    const std::vector<uint8_t> first = ReadBytes(FilePath());
    Record().coinsCount = 2;
    Handler().Save();
    EXPECT_EQ(ReadBytes(FilePath() + ".bak"), first);
    SaveData onDisk;
    ASSERT_TRUE(ReadRecord(FilePath(), onDisk));
    EXPECT_EQ(onDisk.coinsCount, 2);
}

// A file from a later version of the game (version 5, with a 31st value): the saves keep its
// version and its unknown value, and the file as it came stays aside, untouched.
TEST_F(SaveHandlerTest, AFileOfALaterVersionIsNotDowngradedAndIsKeptAsideAsItCame) {
    SaveData later;
    later.laterFileVersion = 5;
    const std::vector<uint8_t> defaultBytes = SaveData().Serialize();
    later.laterValues.assign(defaultBytes.begin(), defaultBytes.begin() + 54);  // one boxed int
    const std::vector<uint8_t> original = Bytes(later);
    WriteBytes(FilePath(), original);

    Handler().InitLoad();
    Record().diamondsCount = 7;
    Handler().Save();
    Handler().Save();
    SaveData onDisk;
    const std::vector<uint8_t> bytes = ReadBytes(FilePath());
    const SaveLoadReport report = onDisk.Load(std::span<const uint8_t>(bytes));
    ASSERT_TRUE(report.Ok()) << report.error;
    EXPECT_EQ(report.fileVersion, 5);
    EXPECT_EQ(onDisk.diamondsCount, 7);
    EXPECT_EQ(onDisk.laterValues, later.laterValues);
    EXPECT_EQ(ReadBytes(FilePath() + ".v5"), original);
}

// A save file of 100 MB is not read whole: it is put aside as unreadable like any damaged file.
TEST_F(SaveHandlerTest, ASaveFileFarLargerThanAnyRecordIsNotReadAndIsKeptAside) {
    WriteBytes(FilePath(), Bytes(RecordWithCoins(7)));
    ASSERT_EQ(::truncate(FilePath().c_str(), off_t{100} << 20), 0);  // sparse: no disk is used
    Handler().InitLoad();
    EXPECT_TRUE(Logged("Could not open save file", LogLevel::Error));
    EXPECT_EQ(Record().coinsCount, 500);
    EXPECT_TRUE(Storage::Exists(FilePath() + ".unreadable-1"));
}

// Root ignores file permissions, so the write is made to fail by putting a regular file where
// the data folder should be.
TEST_F(SaveHandlerTest, FailedWriteKeepsTheOldFileAndTheRecordAndTheNextSaveTriesAgain) {
    Handler().InitLoad();
    Advance(5.0);
    Handler().Save();
    const std::vector<uint8_t> good = ReadBytes(FilePath());
    const std::string keptFolder = DataFolder() + "-kept";
    std::filesystem::rename(DataFolder(), keptFolder);
    // With a regular file at the folder's path, no file can be created beneath it, whoever runs
    // the test.
    WriteBytes(DataFolder(), {'x'});

    Advance(20.0);
    Record().diamondsCount = 9;
    Handler().Save();
    // Logged compares the whole text, while this message may go on after its opening words, so the
    // search looks at the start of the line only.
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const LogLine& l) {
        return l.level == LogLevel::Error && l.text.rfind("Could not write save file", 0) == 0;
    }));
    EXPECT_EQ(Record().diamondsCount, 9);
    // Play time must stay at 5 along with the time of the last good write. Adding the 20 s now
    // would count them twice when the next save covers the same span.
    EXPECT_EQ(Record().totalPlaytimeInSeconds, 5) << "the failed save added no play time";

    // The regular file has to go first, as a folder cannot be renamed onto it.
    std::filesystem::remove(DataFolder());
    std::filesystem::rename(keptFolder, DataFolder());
    EXPECT_EQ(ReadBytes(FilePath()), good);
    Advance(1.0);
    Handler().Save();
    SaveData onDisk;
    ASSERT_TRUE(ReadRecord(FilePath(), onDisk));
    EXPECT_EQ(onDisk.diamondsCount, 9);
    // 5 s from the good save, 20 s from the failed one and 1 s since make 26.
    EXPECT_EQ(onDisk.totalPlaytimeInSeconds, 26) << "the next save counts the whole span";
}

TEST_F(SaveHandlerTest, DeleteLocalFileWritesANewRecordAndDropsTheBackup) {
    Handler().InitLoad();
    Record().diamondsCount = 50;
    Handler().Save();
    // A save turns the previous file into the backup, so one save alone would leave the default
    // record there and the 50 diamonds would not be at stake.
    Handler().Save();  // the backup now holds the 50 diamonds too
    // Other code may hold a reference to the record, so deleting has to reset the object in place
    // and not replace it.
    SaveData& before = Record();

    Advance(3.0);
    Handler().DeleteLocalFile();

    EXPECT_EQ(&Record(), &before) << "the live record stays the same object";
    EXPECT_EQ(Record().diamondsCount, 0);
    // The sync time is set to the current game second even though no cloud request is made.
    EXPECT_EQ(Handler().SaveLastSynced(), 3.0);
    EXPECT_FALSE(Storage::Exists(FilePath() + ".bak"));
    SaveData onDisk;
    ASSERT_TRUE(ReadRecord(FilePath(), onDisk));
    EXPECT_EQ(onDisk.diamondsCount, 0);
    EXPECT_EQ(fake->Calls(FakeGameServices::Request::Open), 0);
}

// A tool's sandboxed race keeps the record in memory: a save file in the data folder is neither
// read nor touched by the start-up load, saves (also an Action's) or a new record, and the play
// time still counts. Back in the file, the next save writes the live record.
TEST_F(SaveHandlerTest, ARecordKeptInMemoryReadsAndWritesNoFile) {
    WriteBytes(FilePath(), Bytes(RecordWithCoins(42)));
    const std::vector<uint8_t> onDisk = ReadBytes(FilePath());
    SaveHandler::KeepRecord(SaveHandler::Keeping::InMemory);

    Handler().InitLoad();
    EXPECT_TRUE(Handler().IsInitialized());
    EXPECT_EQ(Record().coinsCount, 500) << "a new record, not the file's";
    Advance(4.5);
    Record().coinsCount = 7;
    Handler().Save();
    {
        SaveHandler::Action action;
        Record().coinsCount = 8;
        Handler().Save();
    }
    EXPECT_EQ(Record().coinsCount, 8);
    EXPECT_EQ(Record().totalPlaytimeInSeconds, 4);
    EXPECT_EQ(Handler().SaveLastModified(), 4.5);
    Handler().DeleteLocalFile();
    EXPECT_EQ(Record().coinsCount, 500) << "a new record";

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"gamesave"}) << "no backup, no new file";
    EXPECT_EQ(ReadBytes(FilePath()), onDisk);

    SaveHandler::KeepRecord(SaveHandler::Keeping::InFile);
    Record().coinsCount = 9;
    Handler().Save();
    SaveData written;
    ASSERT_TRUE(ReadRecord(FilePath(), written));
    EXPECT_EQ(written.coinsCount, 9);
}

}  // namespace
}  // namespace arc::test
