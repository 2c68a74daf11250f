// RewardedAdHandler against a FakeRewardedAds: daily limits, outcomes, the day boundary, saving.
#include <gtest/gtest.h>

#include "AdsFixture.h"

namespace arc::test {
namespace {

// What one ticket colour pays and allows, as the tests expect it from the handler.
struct TypeCase {
    const char* name;
    RewardType type;
    int ticketsPerVideo;
    int dailyLimit;
    const char* itemId;
};
const TypeCase TYPES[] = {
    {"Blue", RewardType::BlueTicket, 2, 3, "blueTicket"},
    {"Green", RewardType::GreenTicket, 1, 2, "greenTicket"},
};

class RewardedAdDailyLimit : public AdsTest, public ::testing::WithParamInterface<TypeCase> {};

// Each round checks readiness before it watches, so a limit that came too early would fail with
// the number of the video. Blue ends with 2 x 3 = 6 tickets, green with 1 x 2 = 2.
TEST_P(RewardedAdDailyLimit, FinishedVideosPayUntilTheLimitThenNoneIsOfferedThatDay) {
    const TypeCase& c = GetParam();
    for (int i = 0; i < c.dailyLimit; ++i) {
        ASSERT_TRUE(Handler().IsRewardedVideoReady(c.type)) << "video " << i;
        Watch(c.type, ShowResult::Finished);
    }
    EXPECT_EQ(BoughtTickets(c.type), c.ticketsPerVideo * c.dailyLimit);
    EXPECT_EQ(Handler().GetNumberOfRewards(c.type), c.dailyLimit);
    EXPECT_FALSE(Handler().IsRewardedVideoReady(c.type)) << "the service still has one ready";

    // An assert, because Last is dereferenced on the next line and needs at least one event.
    ASSERT_EQ(analytics->Count(AnalyticsEvent::Kind::ItemAcquired), c.dailyLimit);
    const AnalyticsEvent& item = *analytics->Last(AnalyticsEvent::Kind::ItemAcquired);
    EXPECT_EQ(item.currencyType, AnalyticsEvent::CurrencyType::Soft);
    EXPECT_EQ(item.transactionContext, "adReward");
    EXPECT_EQ(item.amount, c.ticketsPerVideo);
    EXPECT_EQ(item.itemId, c.itemId);

    // Moves the clock from 14:00 on the 23rd to 14:00 on the 24th. The count is kept per calendar
    // day, so the new day starts at zero.
    DeviceClock::Advance(24 * 3600);
    EXPECT_TRUE(Handler().IsRewardedVideoReady(c.type)) << "a new day starts with no videos counted";
}

TEST_P(RewardedAdDailyLimit, TheOtherColourKeepsItsOwnCount) {
    const TypeCase& c = GetParam();
    const RewardType other = c.type == RewardType::BlueTicket ? RewardType::GreenTicket : RewardType::BlueTicket;
    // Uses up one colour completely, so a shared counter would show in the other colour's count
    // and readiness.
    for (int i = 0; i < c.dailyLimit; ++i) Watch(c.type, ShowResult::Finished);
    EXPECT_EQ(Handler().GetNumberOfRewards(other), 0);
    EXPECT_TRUE(Handler().IsRewardedVideoReady(other));
}

INSTANTIATE_TEST_SUITE_P(Types, RewardedAdDailyLimit, ::testing::ValuesIn(TYPES),
                         [](const auto& info) { return std::string(info.param.name); });

// `counted` is checked twice: against the day's number of videos and against the number of
// analytics events, since only a paid video causes either.
struct OutcomeCase {
    const char* name;
    ShowResult result;
    const char* event;
    int tickets;
    int counted;
};
const OutcomeCase OUTCOMES[] = {
    {"Finished", ShowResult::Finished, RewardedAdHandler::EVENT_REWARDED_AD, 2, 1},
    {"Skipped", ShowResult::Skipped, RewardedAdHandler::EVENT_REWARD_SKIPPED, 0, 0},
    {"Failed", ShowResult::Failed, RewardedAdHandler::EVENT_REWARD_FAILED, 0, 0},
};

class RewardedAdOutcome : public AdsTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RewardedAdOutcome, SendsItsEventAndPaysAndCountsOnlyWhenFinished) {
    const OutcomeCase& c = GetParam();
    EventRecorder events;
    Handler().subscriptionService.Subscribe(events);
    ads->AnswerNext(c.result);
    Handler().ShowRewardedVideo(RewardType::BlueTicket);
    EXPECT_EQ(events.counts.size(), 0u) << "the outcome arrives later, not inside the call";

    PumpRewardedAdCallbacks();
    EXPECT_EQ(events.Count(c.event), 1);
    // One entry means that no other kind of event was sent along with the expected one. Count
    // looks up with find and adds no entry, so the check above doesn't disturb this size.
    EXPECT_EQ(events.counts.size(), 1u);
    EXPECT_EQ(BoughtTickets(RewardType::BlueTicket), c.tickets);
    EXPECT_EQ(Handler().GetNumberOfRewards(RewardType::BlueTicket), c.counted);
    EXPECT_EQ(analytics->Count(AnalyticsEvent::Kind::ItemAcquired), c.counted);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedAdOutcome, ::testing::ValuesIn(OUTCOMES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AVideoTheServiceHasNotReadyIsNotOfferedAndFailsWhenShownAnyway) {
    ads->SetReady(RewardedAdHandler::blueTicketAdId, false);
    EXPECT_FALSE(Handler().IsRewardedVideoReady(RewardType::BlueTicket));
    EXPECT_TRUE(Handler().IsRewardedVideoReady(RewardType::GreenTicket));

    EventRecorder events;
    Handler().subscriptionService.Subscribe(events);
    // Asks the fake for Finished, yet the placement isn't ready, so the outcome is Failed and
    // nothing is paid.
    Watch(RewardType::BlueTicket, ShowResult::Finished);
    EXPECT_EQ(events.Count(RewardedAdHandler::EVENT_REWARD_FAILED), 1);
    EXPECT_EQ(BoughtTickets(RewardType::BlueTicket), 0);
}

TEST_F(AdsTest, AVideoFinishedJustAfterMidnightCountsForTheNewDay) {
    for (int i = 0; i < 2; ++i) Watch(RewardType::BlueTicket, ShowResult::Finished);
    DeviceClock::Set(At(2026, 12, 23, 23, 59, 50));
    // Holds the answer back so that the clock can pass midnight between the start of the video and
    // its outcome.
    ads->Hold();
    Handler().ShowRewardedVideo(RewardType::BlueTicket);
    DeviceClock::Set(At(2026, 12, 24, 0, 0, 5));
    ads->Release(ShowResult::Finished);
    PumpRewardedAdCallbacks();

    const DayCountMap& perDay = Data().rewardedAdsBlueTicketPerDay;
    // Days are keyed as year, month and day in two digits each, so 23 December 2026 is 261223. The
    // two earlier videos stay under that key and the third goes to 261224.
    ASSERT_TRUE(perDay.Contains(261223) && perDay.Contains(261224));
    EXPECT_EQ(*perDay.Find(261223), 2);
    EXPECT_EQ(*perDay.Find(261224), 1);
    // Only the new day's video counts now, 1 of 3, so another one is offered.
    EXPECT_EQ(Handler().GetNumberOfRewards(RewardType::BlueTicket), 1);
    EXPECT_TRUE(Handler().IsRewardedVideoReady(RewardType::BlueTicket));
}

TEST_F(AdsTest, TheRewardAndTheDaysCountAreSavedAtOnce) {
    Watch(RewardType::GreenTicket, ShowResult::Finished);
    // Nothing saves explicitly between the video and this reset, so the values read below must
    // have been written when the reward was paid.
    SaveHandler::Reset();
    SaveHandler::Instance().InitLoad();
    EXPECT_EQ(Data().ticketCareerCount, 1);
    ASSERT_TRUE(Data().rewardedAdsGreenTicketPerDay.Contains(DeviceClock::Today()));
    EXPECT_EQ(*Data().rewardedAdsGreenTicketPerDay.Find(DeviceClock::Today()), 1);
}

TEST_F(AdsTest, TheHandlerStartsTheServiceWithTheGameIdFromTheSettingsAndLoadsBothPlacements) {
    // The first use of Instance after the reset in SetUpAds creates the handler, and that alone
    // starts the service and its loads.
    Handler();
    EXPECT_EQ(ads->initializeCalls, 1);
    EXPECT_EQ(ads->gameId, "arcrally-sandbox-1");
    EXPECT_FALSE(ads->testMode);
    EXPECT_EQ(ads->loads, (std::vector<std::string>{"BlueTicketReward", "GreenTicketReward"}));
}

TEST_F(AdsTest, AnOutcomeForAHandlerThatWasResetIsDropped) {
    ads->AnswerNext(ShowResult::Finished);
    Handler().ShowRewardedVideo(RewardType::BlueTicket);
    // The outcome is still waiting in the pump when its handler goes away. The callback must
    // notice this and not pay into the save record, which is not reset here.
    RewardedAdHandler::Reset();
    PumpRewardedAdCallbacks();
    EXPECT_EQ(BoughtTickets(RewardType::BlueTicket), 0);
}

// Uses no fixture, because these lookups are static and need no service, save record or clock.
TEST(RewardedAdTable, AnUnknownTypeHasNoPlacementAndOneOfEverything) {
    const auto unknown = static_cast<RewardType>(7);
    EXPECT_EQ(RewardedAdHandler::GetPlacementId(unknown), "");
    EXPECT_EQ(RewardedAdHandler::GetRewardAmount(unknown), 1);
    EXPECT_EQ(RewardedAdHandler::GetDailyLimit(unknown), 1);
}

}  // namespace
}  // namespace arc::test
