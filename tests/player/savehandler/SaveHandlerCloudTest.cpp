// The save handler and the cloud saved game: the start-up reconciliation, the periodic sync and
// the delete that pushes a fresh record. Cloud replies come one pump after the request unless a
// case says otherwise.
#include <gtest/gtest.h>

#include <chrono>

#include "SaveTestFixture.h"
#include "player/DeviceClock.h"

namespace arc::test {
namespace {

using Request = FakeGameServices::Request;
using std::chrono::milliseconds;

// Prepare puts a local file and a cloud copy in place, StartUp runs the load and delivers the
// replies, and the tests then compare the live record, the file on disk, the fake's saved games,
// its request counts and the sync time. Prepare has to come before InitLoad, which reads the file
// at once and sends the cloud open.
class SaveHandlerCloudTest : public SaveHandlerTest {
protected:
    // The base runs first because it creates the fake used on the next line. The device clock is
    // pinned so that the description of a commit can be compared as a fixed text.
    void SetUp() override {
        SaveHandlerTest::SetUp();
        fake->SetSignedIn(true);
        DeviceClock::Set(DateTime::FromCivil(2026, 12, 23, 14, 5, 0));
    }
    void TearDown() override {
        DeviceClock::Reset();
        SaveHandlerTest::TearDown();
    }
    // A local file with this play time and coins, a cloud copy with its own.
    void Prepare(int32_t localSeconds, int64_t cloudMs, int32_t cloudCoins = 999) {
        // Local coins are 100, cloud coins 999 unless given, and a new record holds 500, so the
        // coin count alone tells which record won.
        SaveData local = RecordWithCoins(100);
        local.totalPlaytimeInSeconds = localSeconds;
        WriteBytes(FilePath(), Bytes(local));
        // A negative time leaves no saved game at all; zero still creates one, with no play time.
        if (cloudMs < 0) return;
        SaveData cloud = RecordWithCoins(cloudCoins);
        // The record holds whole seconds while the saved game's own time keeps the milliseconds:
        // 119900 gives 119 here and 119900 ms below.
        cloud.totalPlaytimeInSeconds = static_cast<int32_t>(cloudMs / 1000);
        fake->savedGames["gamesave"] = {milliseconds(cloudMs), "old", Bytes(cloud)};
    }
    // Starts up at frame 1 and delivers every cloud reply.
    void StartUp() {
        // One second on the clock makes a start-up sync read 1.0, distinct from the 0.0 that
        // stands for no sync yet.
        Advance(1.0);
        Handler().InitLoad();
        // The first pump answers the open, the second answers the read or commit sent by that
        // answer, and the third is spare.
        Pump(3);
    }
};

struct ReconcileCase {
    const char* name;
    int32_t localSeconds;
    int64_t cloudMs;  // -1: no cloud saved game
    const char* decision;
    int32_t expectedCoins;
    bool commits;
};

class StartUpReconcile : public SaveHandlerCloudTest, public ::testing::WithParamInterface<ReconcileCase> {};

TEST_P(StartUpReconcile, KeepsTheLongerPlayTimeInWholeSeconds) {
    const ReconcileCase& c = GetParam();
    Prepare(c.localSeconds, c.cloudMs);
    StartUp();

    const std::vector<std::string> expectedStart = {"Calling to open clud save: 1", "Opened cloud save: 1", c.decision};
    // TakeLog moves a read position and removes nothing, so the Logged check further down still
    // sees the whole log.
    std::vector<std::string> log = TakeLog();
    // The range below reaches to begin() + 3, which needs at least three entries.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3), expectedStart);
    EXPECT_TRUE(Handler().IsInitialized());
    EXPECT_EQ(fake->lastPolicy, SavedGameConflictPolicy::UseLongestPlaytime);
    EXPECT_EQ(Record().coinsCount, c.expectedCoins);
    SaveData onDisk;
    ASSERT_TRUE(ReadRecord(FilePath(), onDisk));
    EXPECT_EQ(onDisk.coinsCount, c.expectedCoins);
    EXPECT_EQ(fake->Calls(Request::Commit), c.commits ? 1 : 0);
    if (c.commits) {
        EXPECT_EQ(fake->savedGames["gamesave"].bytes, Bytes(Record())) << "the cloud holds the file's bytes";
        // The second that passed before InitLoad is not counted as play time, so the commit
        // carries the file's own value.
        EXPECT_EQ(fake->lastUpdate.playedTime, std::chrono::seconds(c.localSeconds));
        EXPECT_EQ(fake->lastUpdate.description, "Saved game at 2026-12-23 14:05:00");
        EXPECT_TRUE(Logged("Writing to cloud save succeeded."));
    }
    // A commit or a cloud read sets the sync time. With equal play times neither happens and it
    // stays 0.0.
    const bool synced = c.commits || c.expectedCoins == 999;
    EXPECT_EQ(Handler().SaveLastSynced() != 0.0, synced);
}

// Against 119 local seconds the cloud has 120, 119.9, 118 or no save. 119.9 is cut to 119 and
// counts as equal. In the last row both sides are 0, yet the local record is committed, because a
// cloud save without play time is treated as absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpReconcile,
    ::testing::Values(ReconcileCase{"CloudLongerIsRead", 119, 120000, "Cloud has longer play time", 999, false},
                      ReconcileCase{"FractionOfASecondMoreCountsAsEqual", 119, 119900, "Cloud and local have equal playtime", 100, false},
                      ReconcileCase{"LocalLongerIsCommitted", 119, 118000, "Local has longer playtime", 100, true},
                      ReconcileCase{"NoCloudSaveIsCreated", 119, -1, "No cloud save exists, creating new", 100, true},
                      ReconcileCase{"ZeroPlayTimeCloudIsReplaced", 0, 0, "No cloud save exists, creating new", 100, true}),
    [](const ::testing::TestParamInfo<ReconcileCase>& info) { return std::string(info.param.name); });

TEST_F(SaveHandlerCloudTest, CloudReadLogsSuccessAndRewritesTheLocalFile) {
    Prepare(119, 120000);
    StartUp();
    EXPECT_TRUE(Logged("Reading from cloud save succeeded."));
    EXPECT_EQ(ReadBytes(FilePath()), fake->savedGames["gamesave"].bytes);
}

// The cloud bytes are loaded into the live record, so a value that an older version does not
// contain keeps what it holds at that moment, not what it held when the request went out. The
// version number stays at 4 as well.
TEST_F(SaveHandlerCloudTest, CloudRecordOfAnOlderVersionKeepsTheLiveValuesBeyondIt) {
    Prepare(10, -1);
    SaveData cloud = RecordWithCoins(999);
    cloud.savefileVersion = 1;  // 27 values: the products bought (value 29) are not in it
    cloud.boughtOneTimeProducts = {"from-cloud"};
    // 20 s in the cloud against 10 s in the file leads to a cloud read.
    fake->savedGames["gamesave"] = {milliseconds(20000), "", Bytes(cloud)};
    Advance(1.0);
    Handler().InitLoad();
    Record().boughtOneTimeProducts = {"live"};  // changed after the local load, before the cloud's answer
    Pump(3);
    EXPECT_EQ(Record().coinsCount, 999);
    EXPECT_EQ(Record().boughtOneTimeProducts, std::vector<std::string>{"live"});
    EXPECT_EQ(Record().savefileVersion, 4);
}

TEST_F(SaveHandlerCloudTest, InitializationWaitsForTheCloudRead) {
    Prepare(119, 120000);
    // The read now takes five pumps. It goes out during the first pump, so after the next four it
    // is still pending, and the sixth pump overall delivers it.
    fake->Answer(Request::Read, FakeReply::Success().After(5));
    Handler().InitLoad();
    Pump(1);  // the open's answer: the cloud is longer, the read goes out
    Pump(4);
    EXPECT_FALSE(Handler().IsInitialized());
    Pump(1);
    EXPECT_TRUE(Handler().IsInitialized());
    EXPECT_EQ(Record().coinsCount, 999);
}

struct FaultCase {
    const char* name;
    Request failing;
    FakeReply reply;
    const char* logged;
};

class CloudFault : public SaveHandlerCloudTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CloudFault, IsLoggedAndInitializationStillCompletesWithTheLocalRecord) {
    const FaultCase& c = GetParam();
    // The cloud is longer, so without a fault both the open and the read would take place.
    Prepare(119, 120000);
    fake->Answer(c.failing, c.reply);
    StartUp();
    EXPECT_TRUE(Logged(c.logged)) << c.logged;
    EXPECT_TRUE(Handler().IsInitialized());
    EXPECT_EQ(Record().coinsCount, 100);
    // After a failed read the shorter local record must not be committed over the longer cloud
    // copy.
    EXPECT_EQ(fake->Calls(Request::Commit), 0);
    EXPECT_EQ(Handler().SaveLastSynced(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloudFault,
    ::testing::Values(FaultCase{"OpenFails", Request::Open, FakeReply::Failure(), "Error in opening cloud save"},
                      FaultCase{"ReadFails", Request::Read, FakeReply::Failure(), "Reading from cloud save failed."},
                      FaultCase{"ReadOfUnopenedSave", Request::Read, FakeReply::NotOpen(), "Reading from cloud save failed."}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(SaveHandlerCloudTest, NewCloudSaveThatIsNotOpenIsNotCommitted) {
    Prepare(119, -1);
    // The open is answered, but with a save that is not open, so there is nothing to commit a new
    // record to.
    fake->Answer(Request::Open, FakeReply::NotOpen());
    StartUp();
    EXPECT_TRUE(Logged("Could not create new cloud save, is not open"));
    EXPECT_TRUE(Handler().IsInitialized());
    EXPECT_EQ(fake->Calls(Request::Commit), 0);
}

TEST_F(SaveHandlerCloudTest, DamagedCloudBytesAreNotTaken) {
    Prepare(119, 120000);
    // The play time beside the bytes still says 120 s, so the cloud is chosen and read; the fault
    // shows up when the 40 bytes are loaded. The live record and the file must both keep the local
    // 100 coins.
    fake->savedGames["gamesave"].bytes.resize(40);
    StartUp();
    EXPECT_TRUE(Handler().IsInitialized());
    EXPECT_EQ(Record().coinsCount, 100);
    SaveData onDisk;
    ASSERT_TRUE(ReadRecord(FilePath(), onDisk));
    EXPECT_EQ(onDisk.coinsCount, 100);
}

TEST_F(SaveHandlerCloudTest, SignedOutStartsAtOnceAndSavesNeverTouchTheCloud) {
    fake->SetSignedIn(false);
    Prepare(119, 120000);
    Handler().InitLoad();
    // No pump comes before this check: signed out, InitLoad finishes within the call.
    EXPECT_TRUE(Handler().IsInitialized());
    Handler().DeleteFileAndSync();  // sets the sync time
    // This is longer than the minute between syncs, and the request counts below must stay at zero
    // all the same.
    Advance(61.0);
    Handler().Save();
    Pump(3);
    EXPECT_EQ(fake->Calls(Request::Open), 0);
    EXPECT_EQ(fake->Calls(Request::Commit), 0);
}

TEST_F(SaveHandlerCloudTest, SaveSyncsOnlyWhenMoreThanAMinutePassedSinceTheLastSync) {
    Prepare(119, 100000);
    StartUp();  // local longer: committed, synced at game second 1
    ASSERT_EQ(Handler().SaveLastSynced(), 1.0);
    TakeLog();

    Advance(30.0);
    Handler().Save();
    Pump(3);
    // The one open counted here is the one from StartUp.
    EXPECT_EQ(fake->Calls(Request::Open), 1) << "30 s after the sync: the local file only";
    EXPECT_TRUE(TakeLog().empty());

    // 30 + 31 makes 61 s since the sync at second 1, so this save, at second 62, is past the
    // minute.
    Advance(31.0);
    Record().diamondsCount = 77;
    Handler().Save();
    Pump(3);
    const std::vector<std::string> expected = {"SyncLocalSaveToCloud - trying to open cloud file",
                                               "OnSyncOpenCloudSave - Opened cloud save", "Writing to cloud save succeeded."};
    EXPECT_EQ(TakeLog(), expected);
    EXPECT_EQ(Handler().SaveLastSynced(), 62.0);
    // The cloud receives the bytes just written to the file, including the 77 diamonds.
    EXPECT_EQ(fake->savedGames["gamesave"].bytes, ReadBytes(FilePath()));
    // The first save added 30 s and the second 31 s to the 119 in the file.
    EXPECT_EQ(fake->lastUpdate.playedTime, std::chrono::seconds(119 + 61));
}

TEST_F(SaveHandlerCloudTest, FailedSyncIsTriedAgainByTheNextSave) {
    Prepare(119, 100000);
    StartUp();
    // Replies queued for one kind of request are used in order. The first save opens and then
    // fails to commit, the second fails to open, and the third gets the normal answers.
    fake->AnswerNext(Request::Commit, FakeReply::Failure());
    fake->AnswerNext(Request::Open, FakeReply::Success());
    fake->AnswerNext(Request::Open, FakeReply::Failure());
    Advance(61.0);
    Handler().Save();
    Pump(3);
    EXPECT_TRUE(Logged("Writing to cloud save failed."));
    // The clock does not move between these saves. A failed sync leaves the sync time at 1, so the
    // gap is still 61 s and the next save tries at once.
    Handler().Save();
    Pump(3);
    EXPECT_TRUE(Logged("OnSyncOpenCloudSave - Error in opening cloud save"));
    Handler().Save();
    Pump(3);
    // One open from StartUp and one from each of the three saves.
    EXPECT_EQ(fake->Calls(Request::Open), 4);
    EXPECT_EQ(Handler().SaveLastSynced(), 62.0);
}

TEST_F(SaveHandlerCloudTest, DeleteFileAndSyncPushesTheNewRecordWithZeroPlayTime) {
    Prepare(119, 100000);
    StartUp();
    Advance(5.0);
    Handler().DeleteFileAndSync();
    // The request is logged during the call; its answer needs the pumps that follow.
    EXPECT_EQ(TakeLog().back(), "DeleteFileAndSync - trying to open cloud file");
    Pump(3);
    EXPECT_EQ(fake->savedGames["gamesave"].playedTime, milliseconds(0));
    EXPECT_EQ(fake->savedGames["gamesave"].bytes, Bytes(SaveData()));

    // The next start finds an empty cloud and writes the local record to it.
    SaveHandler::Reset();
    // The cloud save still exists, but its play time of zero makes the new handler treat it as
    // missing.
    Handler().InitLoad();
    Pump(3);
    EXPECT_TRUE(Logged("No cloud save exists, creating new"));
}

TEST_F(SaveHandlerCloudTest, RepliesForAResetHandlerAreDropped) {
    Prepare(119, 120000);
    Handler().InitLoad();
    // The open request is still unanswered when its handler goes away.
    SaveHandler::Reset();
    Pump(3);
    EXPECT_FALSE(Handler().IsInitialized());
    // 500 is the default of a new record: neither the file's 100 nor the cloud's 999 reached the
    // new handler.
    EXPECT_EQ(Record().coinsCount, 500);
}

}  // namespace
}  // namespace arc::test
