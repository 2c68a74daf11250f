// A save interrupted at any moment: a child process saves a changing record in a loop and is
// killed with SIGKILL at a random moment. What is left on disk must load and hold either the
// record of the last save that finished or the one of the save that was running.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <random>

#include "SaveTestFixture.h"
#include "player/SaveLocalFile.h"

namespace arc::test {
namespace {

constexpr int KILLS = 200;

struct Progress {
    std::atomic<int> started{0};    // the save with this number has begun
    std::atomic<int> completed{0};  // the save with this number has returned
};

// The record of save number `n`: its size changes from save to save, so a file mixing two
// saves or cut short would not read or would not match.
void MakeRecord(SaveData& record, int n) {
    record.coinsCount = n;
    record.clearedAchievements.clear();
    for (int i = 0; i < n % 37; i++) record.clearedAchievements.push_back("achievement-" + std::to_string(n) + "-" + std::to_string(i));
}

[[noreturn]] void SaveForever(Progress& progress) {
    SaveHandler::Reset();
    SaveHandler& handler = SaveHandler::Instance();
    handler.InitLoad();
    for (int n = 1;; n++) {
        progress.started = n;
        MakeRecord(handler.GetSaveData(), n);
        handler.Save();
        progress.completed = n;
    }
}

// False when the child ended (or took seconds) before its first save returned.
bool WaitForFirstSave(pid_t child, const Progress& progress) {
    for (int waited = 0; progress.completed.load() < 1; waited++) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child || waited > 100000) {
            kill(child, SIGKILL);
            return false;
        }
        usleep(50);
    }
    return true;
}

TEST_F(SaveHandlerTest, SaveKilledAtAnyMomentLeavesTheRecordBeforeOrAfterIt) {
    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Progress* progress = new (shared) Progress();
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int killedDuringSave = 0;
    int foundAfter = 0;
    int foundInBackup = 0;

    for (int round = 0; round < KILLS; round++) {
        progress->started = 0;
        progress->completed = 0;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(*progress);
        ASSERT_TRUE(WaitForFirstSave(child, *progress)) << "round " << round << ": the saving process died";
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const int completed = progress->completed.load();
        const int started = progress->started.load();
        if (started != completed) killedDuringSave++;
        SaveData loaded;
        const SaveLocalFile::LoadOutcome outcome = SaveLocalFile(DataFolder(), "gamesave").Load(loaded);
        ASSERT_FALSE(outcome.MetUnreadableFile()) << "round " << round << ": " << outcome.error;
        ASSERT_NE(outcome.loadedFrom, SaveLocalFile::Source::None) << "round " << round;
        ASSERT_TRUE(loaded.coinsCount == completed || loaded.coinsCount == started)
            << "round " << round << ": file holds save " << loaded.coinsCount << ", last finished " << completed;
        if (loaded.coinsCount != completed) foundAfter++;
        if (outcome.loadedFrom == SaveLocalFile::Source::Backup) foundInBackup++;
        SaveData expected;
        MakeRecord(expected, loaded.coinsCount);
        ASSERT_EQ(loaded.clearedAchievements, expected.clearedAchievements) << "round " << round;
    }
    munmap(shared, sizeof(Progress));
    RecordProperty("KilledDuringASave", killedDuringSave);
    RecordProperty("FoundTheNewRecord", foundAfter);
    RecordProperty("FoundOnlyTheBackup", foundInBackup);
    EXPECT_GT(killedDuringSave, KILLS / 4) << "most kills should land inside a save";
}

}  // namespace
}  // namespace arc::test
