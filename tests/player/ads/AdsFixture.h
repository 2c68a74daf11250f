#pragma once
// Rewarded videos against test doubles: a save record in a folder of the test's own, the game's
// text resources (settings, phrases), a fixed local clock, a FakeRewardedAds with both
// placements ready, a FakeAnalytics, fresh handlers and no bought tickets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakeGameServices.h"
#include "platform/services/FakeRewardedAds.h"
#include "player/DeviceClock.h"
#include "player/RewardedAdHandler.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "presentation/SubscriptionService.h"

namespace arc::test {

using RewardType = RewardedAdHandler::RewardType;
using ShowResult = RewardedAds::ShowResult;

struct EventRecorder : ISubscriptionListener {
    std::map<std::string, int> counts;
    void SubscriptionEventHappened(const std::string& eventIdentifier) override { ++counts[eventIdentifier]; }
    int Count(const std::string& event) const {
        const auto found = counts.find(event);
        return found == counts.end() ? 0 : found->second;
    }
};

inline DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    return DateTime::FromCivil(year, month, day, hour, minute, second, DateTimeKind::Local);
}

// The ad state of the test's services and handlers, without an engine.
class AdsState {
public:
    void SetUpAds() {
        Debug::SetQuietBelow(LogLevel::Error);
        char pattern[] = "/tmp/arc-ads-XXXXXX";
        folder = mkdtemp(pattern);
        Storage::SetPersistentDataPath(folder);
        ResetAll();
        GameServices::SetInstance(std::make_shared<FakeGameServices>());
        RewardedAds::SetInstance(ads);
        Analytics::SetInstance(analytics);
        ads->SetReady(RewardedAdHandler::blueTicketAdId, true);
        ads->SetReady(RewardedAdHandler::greenTicketAdId, true);
        DeviceClock::Set(At(2026, 12, 23, 14, 0));
        // A new record starts with bought tickets; none here, so that counts read as rewards.
        Data().ticketChallengeCount = 0;
        Data().ticketCareerCount = 0;
    }
    void TearDownAds() {
        ResetAll();
        DeviceClock::Reset();
        Debug::SetQuietBelow(LogLevel::Info);
        std::filesystem::remove_all(folder);
    }
    static void ResetAll() {
        RewardedAdHandler::Reset();
        TicketHandler::Reset();
        SaveHandler::Reset();
        RewardedAds::Reset();
        Analytics::Reset();
        GameServices::Reset();
    }

    RewardedAdHandler& Handler() { return RewardedAdHandler::Instance(); }
    SaveData& Data() { return SaveHandler::Instance().GetSaveData(); }
    int BoughtTickets(RewardType type) {
        return type == RewardType::BlueTicket ? Data().ticketChallengeCount : Data().ticketCareerCount;
    }
    // Shows a video and delivers its outcome (the fake answers in the next pump).
    void Watch(RewardType type, ShowResult result) {
        ads->AnswerNext(result);
        Handler().ShowRewardedVideo(type);
        PumpRewardedAdCallbacks();
    }

    std::string folder;
    std::shared_ptr<FakeRewardedAds> ads = std::make_shared<FakeRewardedAds>();
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
};

class AdsTest : public ::testing::Test, public AdsState {
protected:
    static void SetUpTestSuite() { Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_TEST_DATA_DIR); }
    void SetUp() override { SetUpAds(); }
    void TearDown() override { TearDownAds(); }
};

}  // namespace arc::test
