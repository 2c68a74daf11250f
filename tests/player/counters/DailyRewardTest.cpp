// The daily reward popup: one reward a calendar day from the five-step cycle, shown by the check
// images of its day slots.
#include <gtest/gtest.h>

#include "CountersFixture.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/DailyRewardController.h"

namespace arc {
namespace {

// Opening the popup is what pays the reward, so the tests read the wallet and the saved dates
// around OpenPopup. The clock stands still unless a test moves it, which keeps "today" the same
// however many seconds run.
class DailyRewardTest : public test::CountersTest {
protected:
    // Counts only the unfree tickets, since that is where rewards go; the free ones and their
    // refills stay out of the comparison.
    struct Wallet {
        int diamonds;
        int blue;
        int green;
    };
    static Wallet Now() {
        const TicketHandler& tickets = TicketHandler::Instance();
        return {DiamondHandler::Instance().GetNumberOfDiamonds(), tickets.GetNumberOfUnfreeChallengeTickets(),
                tickets.GetNumberOfUnfreeCareerTickets()};
    }
    // Runs one frame so that the popup has started, and paid if a reward is due, before the caller
    // looks at it.
    DailyRewardController* OpenPopup() {
        GameObject* popup = Open("templates/DailyRewardPopup");
        Frame();
        return popup->GetComponent<DailyRewardController>();
    }
    static float Alpha(DailyRewardController& popup, int slot) { return popup.CheckImage(slot)->color.a; }
};

TEST_F(DailyRewardTest, EachStepPaysItsRewardHidesTheChecksFromItOnAndFadesItsOwnInOrange) {
    auto analytics = std::make_shared<FakeAnalytics>();
    Analytics::SetInstance(analytics);
    const struct {
        int given;  // rewards collected before today
        int diamonds, blue, green;
        const char* item;  // and its amount, as analytics hears of it
        int amount;
    } cases[] = {
        {0, 5, 0, 0, "diamond", 5}, {1, 0, 1, 0, "blueTicket", 1}, {2, 0, 0, 1, "greenTicket", 1},
        {3, 10, 0, 0, "diamond", 10}, {4, 0, 1, 1, "doubleTicket", 1},
        {5, 5, 0, 0, "diamond", 5},  // the sixth reward starts the cycle again
    };
    for (const auto& c : cases) {
        Data().rewardGivenDates.clear();
        for (int i = 0; i < c.given; ++i) Data().rewardGivenDates.push_back(261201 + i);
        const Wallet before = Now();
        DailyRewardController* popup = OpenPopup();
        const Wallet after = Now();
        EXPECT_EQ(after.diamonds - before.diamonds, c.diamonds) << c.given;
        EXPECT_EQ(after.blue - before.blue, c.blue) << c.given;
        EXPECT_EQ(after.green - before.green, c.green) << c.given;
        EXPECT_EQ(Data().rewardGivenDates.back(), DeviceClock::Today()) << c.given;
        const AnalyticsEvent* acquired = analytics->Last(AnalyticsEvent::Kind::ItemAcquired);
        ASSERT_NE(acquired, nullptr) << c.given;
        EXPECT_EQ(acquired->currencyType, AnalyticsEvent::CurrencyType::Soft);
        EXPECT_EQ(acquired->transactionContext, "dailyReward");
        EXPECT_EQ(acquired->itemId, c.item) << c.given;
        EXPECT_EQ(acquired->amount, c.amount) << c.given;

        const int step = c.given % 5;
        for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(Alpha(*popup, slot), slot < step ? 1.0f : 0.0f) << c.given << " " << slot;
        Seconds(0.1);
        EXPECT_EQ(Alpha(*popup, step), 0.0f) << "waits 0.2 s first";
        Seconds(0.5);
        EXPECT_GT(Alpha(*popup, step), 0.2f);
        EXPECT_LT(Alpha(*popup, step), 0.8f);
        Seconds(0.6);
        const Color check = popup->CheckImage(step)->color;
        EXPECT_GE(check.a, 1.0f) << c.given;
        EXPECT_FLOAT_EQ(check.r, 1.0f);
        EXPECT_NEAR(check.g, 0.445f, 0.01f);
        EXPECT_NEAR(check.b, 0.1f, 0.01f);
        world().Destroy(&popup->gameObject());
    }
    EXPECT_EQ(analytics->Count(AnalyticsEvent::Kind::ItemAcquired), 6);
    Analytics::Reset();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DailyRewardTest, IsGrantedOnceADayAndTheNextStepFollowsOnALaterDayAfterMissedDays) {
    audio.calls.clear();
    OpenPopup();
    EXPECT_EQ(audio.CallsOf(AudioCall::Kind::Play).back().clip, "reward-jingle");
    EXPECT_EQ(Now().diamonds, 5);
    EXPECT_FALSE(DailyReward::IsDueToday());

    // A second opening on the same day grants nothing: Granted() stays empty, and neither the
    // wallet nor the list of dates changes.
    DailyRewardController* again = OpenPopup();
    EXPECT_FALSE(again->Granted().has_value());
    EXPECT_EQ(Now().diamonds, 5);
    EXPECT_EQ(Data().rewardGivenDates.size(), 1u);
    // Nothing was granted this time, so the check is there at once instead of fading in.
    EXPECT_EQ(Alpha(*again, 0), 1.0f) << "today's reward stays checked";
    EXPECT_EQ(Alpha(*again, 1), 0.0f);

    // Moves from 23 to 26 December, leaving two days without a reward. The step follows the number
    // of rewards collected, one so far, so the second reward comes next: a blue ticket. Missed
    // days add no dates, hence two entries at the end.
    DeviceClock::Advance(3 * 86400);
    const int blueBefore = Now().blue;
    DailyRewardController* later = OpenPopup();
    ASSERT_TRUE(later->Granted().has_value());
    EXPECT_EQ(later->Granted()->itemId, "blueTicket");
    EXPECT_EQ(Now().blue, blueBefore + 1);

    EXPECT_EQ(Data().rewardGivenDates.size(), 2u);
}

TEST_F(DailyRewardTest, OkClicksAndCloses) {
    // A Handle turns false once its object is destroyed, where a plain pointer could not tell.
    Handle<GameObject> popup(&OpenPopup()->gameObject());
    // Drops the jingle from the opening, so the last sound found below must come from the button.
    audio.calls.clear();
    popup->FindInSubtree("OkButton")->GetComponent<Button>()->Press();
    Frame();
    EXPECT_FALSE(popup);
    EXPECT_EQ(audio.CallsOf(AudioCall::Kind::Play).back().clip, "button-click");
}

}  // namespace
}  // namespace arc
