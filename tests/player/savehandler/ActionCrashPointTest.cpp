// One action, one save: each action of the player that changes the record is run in a child
// process that ends itself right after the k-th file operation of the action (the storage
// layer's operation hook), for every k. What the game would load from disk then must be the
// record from before the action or the one from after it, never something in between.
//
// The test prints its table: action, operation number, operation and file, record found.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SaveTestFixture.h"
#include "courses/CourseStatisticHandler.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakePurchases.h"
#include "platform/services/FakeRewardedAds.h"
#include "player/DeviceClock.h"
#include "player/DiamondHandler.h"
#include "player/PurchaseConfirmController.h"
#include "player/PurchaseHandler.h"
#include "player/RewardedAdHandler.h"
#include "player/SaveLocalFile.h"
#include "player/TicketHandler.h"
#include "player/save/JsonTree.h"
#include "player/save/SaveDataJson.h"

namespace arc::test {
namespace {

struct PlayerAction {
    const char* name;
    std::function<void(SaveData&)> before;  // the record the action starts from
    std::function<void()> run;
};

std::shared_ptr<CourseStatistics> Course(SaveData& record, const std::string& name) {
    for (const auto& c : record.courseStatistics)
        if (c->courseName == name) return c;
    record.courseStatistics.push_back(std::make_shared<CourseStatistics>(name));
    return record.courseStatistics.back();
}

std::vector<PlayerAction> Actions() {
    return {
        {"daily reward, 5 diamonds", [](SaveData&) {}, [] { DailyReward::GrantTodaysReward(); }},
        {"daily reward, blue and green ticket",
         [](SaveData& r) { r.rewardGivenDates = {261201, 261202, 261203, 261204}; },
         [] { DailyReward::GrantTodaysReward(); }},
        {"ticket bundle for diamonds", [](SaveData& r) { r.diamondsCount = 100; },
         [] { PurchaseConfirmController::BuyTicketBundle(PurchaseConfirmController::ItemType::TrophyTicket, 10, 30); }},
        {"course bought open", [](SaveData& r) { r.diamondsCount = 100; },
         [] { PayToUnlockCourse(*Course(SaveHandler::Instance().GetSaveData(), "Palm Island 5"), 40); }},
        {"starter pack bought",
         [](SaveData&) {},
         [] {
             PurchaseHandler::Instance().InitializePurchaseModule();
             PumpPurchaseCallbacks();
             PurchaseHandler::Instance().PurchaseProduct(PurchaseHandler::ProductId(PurchaseHandler::STARTER_PACK_LARGE));
             PumpPurchaseCallbacks();
         }},
        {"rewarded video, blue tickets", [](SaveData&) {}, [] { RewardedAdHandler::Instance().RewardBlueTickets(2); }},
        {"blue ticket used", [](SaveData&) {}, [] { TicketHandler::Instance().UseChallengeTicket(); }},
        {"blue ticket handed back",
         [](SaveData& r) {
             r.ticketChallengeFreeCount = 4;
             r.regainChallengeTicketsTimes.push_back(DateTime::FromCivil(2026, 12, 23, 13, 50, 0, DateTimeKind::Local));
         },
         [] { TicketHandler::Instance().RegainFreeChallengeTicket(1); }},
    };
}

std::string Values(const SaveData& record) {
    return CompactJson(SaveValuesJson(record, SaveData::VALUE_COUNT, 0));
}

class ActionCrashPointTest : public SaveHandlerTest {
protected:
    void SetUp() override {
        SaveHandlerTest::SetUp();
        Debug::SetSink([](LogLevel, std::string_view) {});
        DeviceClock::Set(DateTime::FromCivil(2026, 12, 23, 14, 0, 0, DateTimeKind::Local));
    }
    void TearDown() override {
        Storage::SetFileOperationHook({});
        ResetServices();
        DeviceClock::Reset();
        SaveHandlerTest::TearDown();
    }
    static void ResetServices() {
        PurchaseHandler::Reset();
        RewardedAdHandler::Reset();
        TicketHandler::Reset();
        DiamondHandler::Reset();
        Purchases::Reset();
        RewardedAds::Reset();
        Analytics::Reset();
    }

    // A fresh run of the game on the folder: the record `before` on disk, loaded, handlers new.
    void StartFrom(const PlayerAction& action) {
        std::filesystem::remove_all(DataFolder());
        ResetServices();
        SaveHandler::Reset();
        Purchases::SetInstance(std::make_shared<FakePurchases>());
        RewardedAds::SetInstance(std::make_shared<FakeRewardedAds>());
        Analytics::SetInstance(std::make_shared<FakeAnalytics>());
        SaveData start;
        action.before(start);
        WriteBytes(FilePath(), Bytes(start));
        Handler().InitLoad();
    }

    std::string OnDisk() {
        SaveData found;
        const SaveLocalFile::LoadOutcome outcome = SaveLocalFile(DataFolder(), SaveHandler::FILENAME).Load(found);
        if (outcome.MetUnreadableFile() || outcome.loadedFrom == SaveLocalFile::Source::None) return "unreadable";
        return Values(found);
    }
};

TEST_F(ActionCrashPointTest, ACrashAfterAnyFileOperationLeavesTheRecordWhollyBeforeOrWhollyAfterTheAction) {
    std::printf("%-36s %3s  %-40s %s\n", "action", "op", "file operation", "record found");
    for (const PlayerAction& action : Actions()) {
        StartFrom(action);
        const std::string before = OnDisk();
        std::vector<std::string> operations;
        Storage::SetFileOperationHook([&](const char* op, const std::string& path) {
            operations.push_back(std::string(op) + " " + std::filesystem::path(path).filename().string());
        });
        action.run();
        Storage::SetFileOperationHook({});
        const std::string after = OnDisk();
        ASSERT_NE(before, after) << action.name << ": the action changed nothing on disk";

        for (size_t k = 1; k <= operations.size(); ++k) {
            StartFrom(action);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                size_t done = 0;
                Storage::SetFileOperationHook([&](const char*, const std::string&) {
                    if (++done == k) _exit(0);
                });
                action.run();
                _exit(3);  // the operation never came
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << action.name << ", operation " << k;
            const std::string found = OnDisk();
            const char* verdict = found == before ? "before" : found == after ? "after" : "NEITHER";
            std::printf("%-36s %3zu  %-40s %s\n", action.name, k, operations[k - 1].c_str(), verdict);
            EXPECT_TRUE(found == before || found == after)
                << action.name << ": a crash after operation " << k << " (" << operations[k - 1]
                << ") leaves a half-done action on disk";
        }
    }
}

}  // namespace
}  // namespace arc::test
