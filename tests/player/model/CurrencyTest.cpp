#include <gtest/gtest.h>

#include <ostream>

#include "ModelFixture.h"

namespace arc {
namespace {

using test::At;

class CurrencyTest : public test::ModelTest {
protected:
    // The base set-up resets the handlers, so subscribing has to come after it to reach the
    // instances the tests use.
    void SetUp() override {
        ModelTest::SetUp();
        DiamondHandler::Instance().subscriptionService.Subscribe(events);
        TicketHandler::Instance().subscriptionService.Subscribe(events);
    }
    test::EventRecorder events;
};

struct ConsumeCase {
    int held;
    int consumed;
    int left;
};
// Googletest finds this through the argument's namespace and uses it to describe a case, so it has
// to stay in the same namespace as the struct.
void PrintTo(const ConsumeCase& c, std::ostream* os) { *os << c.held << " less " << c.consumed; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from CurrencyTest.
class DiamondConsumption : public CurrencyTest, public ::testing::WithParamInterface<ConsumeCase> {};

TEST_P(DiamondConsumption, TakesDiamondsAwayButNeverBelowZero) {
    Data().diamondsCount = GetParam().held;
    ForgetSaveFile();
    DiamondHandler::Instance().ConsumeDiamonds(GetParam().consumed);
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), GetParam().left);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(events.Count(DiamondHandler::EVENT_DIAMONDS), 1);
}

// The cases straddle the balance: 20 less 30 stops at 0, 30 less 30 reaches 0 exactly and 31 less
// 30 leaves 1. Taking 0 from 0 still has to save and send one event.
INSTANTIATE_TEST_SUITE_P(Cases, DiamondConsumption,
                         ::testing::Values(ConsumeCase{20, 30, 0}, ConsumeCase{30, 30, 0}, ConsumeCase{31, 30, 1},
                                           ConsumeCase{0, 0, 0}));

TEST_F(CurrencyTest, AddedDiamondsAreSavedAndAnnounced) {
    ForgetSaveFile();
    DiamondHandler::Instance().IncreaseDiamonds(60);
    DiamondHandler::Instance().IncreaseDiamonds(5);
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 65);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(events.Count(DiamondHandler::EVENT_DIAMONDS), 2);
}

// The second read follows a direct write to the record, so a handler that kept its own copy of the
// count would still answer 500.
TEST_F(CurrencyTest, CoinsAreReadFromTheLiveRecord) {
    EXPECT_EQ(CoinHandler::Instance().GetNumberOfCoins(), 500);
    Data().coinsCount = 720;
    EXPECT_EQ(CoinHandler::Instance().GetNumberOfCoins(), 720);
}

// What the daily reward pays after `given` rewards, as (diamonds, bought blue, bought green) gained.
struct RewardCase {
    int given;
    const char* itemId;
    int diamonds;
    int blue;
    int green;
};
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.given << " given before"; }

class DailyRewardStep : public CurrencyTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(DailyRewardStep, PaysTheStepOfTheRewardsCollectedSoFar) {
    const RewardCase& c = GetParam();
    // Fills the history with day keys from 261101 on. None equals today's 261223, so the reward is
    // still due, and only their number decides the step.
    for (int i = 0; i < c.given; ++i) Data().rewardGivenDates.push_back(261101 + i);
    const auto grant = DailyReward::GrantTodaysReward();
    ASSERT_TRUE(grant);
    EXPECT_EQ(grant->step, c.given % 5);
    EXPECT_EQ(grant->itemId, c.itemId);
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), c.diamonds);
    // A new record starts with 15 bought blue and 5 bought green tickets; the case adds its gain
    // to those.
    EXPECT_EQ(TicketHandler::Instance().GetNumberOfUnfreeChallengeTickets(), 15 + c.blue);
    EXPECT_EQ(TicketHandler::Instance().GetNumberOfUnfreeCareerTickets(), 5 + c.green);
    EXPECT_EQ(Data().rewardGivenDates.back(), 261223);
}

// The cycle has five steps, so five earlier rewards give 5 % 5 = 0 and pay the 5 diamonds of the
// first step again.
INSTANTIATE_TEST_SUITE_P(Cases, DailyRewardStep,
                         ::testing::Values(RewardCase{0, "diamond", 5, 0, 0}, RewardCase{1, "blueTicket", 0, 1, 0},
                                           RewardCase{2, "greenTicket", 0, 0, 1}, RewardCase{3, "diamond", 10, 0, 0},
                                           RewardCase{4, "doubleTicket", 0, 1, 1},
                                           RewardCase{5, "diamond", 5, 0, 0}));

TEST_F(CurrencyTest, TheDailyRewardIsPaidOnceADayAndMissedDaysDoNotResetTheCycle) {
    EXPECT_TRUE(DailyReward::IsDueToday());
    EXPECT_TRUE(DailyReward::GrantTodaysReward());
    DeviceClock::Set(At(2026, 12, 23, 23, 59, 59));
    EXPECT_FALSE(DailyReward::IsDueToday());
    EXPECT_FALSE(DailyReward::GrantTodaysReward());
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 5);

    // The 24th, 25th and 26th pass without a grant. One reward has been collected, so the next is
    // step 1, not step 0.
    DeviceClock::Set(At(2026, 12, 27, 8, 0));  // three days missed
    ASSERT_TRUE(DailyReward::IsDueToday());
    EXPECT_EQ(DailyReward::GrantTodaysReward()->step, 1);
    EXPECT_EQ(Data().rewardGivenDates, (std::vector<int32_t>{261223, 261227}));
}

TEST_F(CurrencyTest, AClockSetBackADayAtATimePaysNoDailyReward) {
    ASSERT_TRUE(DailyReward::GrantTodaysReward());
    for (int back = 1; back <= 100; ++back) {
        DeviceClock::Set(DeviceClock::AddSeconds(At(2026, 12, 23, 14, 0), -86400LL * back));
        EXPECT_FALSE(DailyReward::GrantTodaysReward()) << back << " days back";
    }
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 5);
    EXPECT_EQ(Data().rewardGivenDates.size(), 1u);
}

TEST_F(CurrencyTest, TheRewardedDaysStayBoundedAndTheCycleGoesOn) {
    for (int day = 0; day < 203; ++day) {
        DeviceClock::Set(DeviceClock::AddSeconds(At(2026, 12, 23, 14, 0), 86400LL * day));
        const auto grant = DailyReward::GrantTodaysReward();
        ASSERT_TRUE(grant) << "day " << day;
        ASSERT_EQ(grant->step, day % 5) << "day " << day;
    }
    EXPECT_LE(Data().rewardGivenDates.size(), DailyReward::MAX_DATES_KEPT);
    EXPECT_EQ(Data().rewardGivenDates.back(), DeviceClock::Today());
}

}  // namespace
}  // namespace arc
