// The ticket labels: the countdown to the next free ticket, the refill count of the day, and the
// ticket popup that shows both.
#include <gtest/gtest.h>

#include "CountersFixture.h"
#include "player/TicketPopupController.h"
#include "player/TicketRefillAmountUpdater.h"
#include "player/TicketTimeoutUpdater.h"
#include "platform/ui/Button.h"

namespace arc {
namespace {

using test::At;
using Type = TicketHandler::TicketType;

// Past times are clamped to zero instead of being shown as negative. The last row is one day plus
// 3661 s; the day is dropped and 1 h 1 min 1 s remains.
TEST(TicketCountdownText, ShowsHoursMinutesAndSecondsLeftWithoutDaysAndNeverCountsUp) {
    const DateTime now = At(2026, 12, 23, 14, 0);
    struct Case {
        int64_t secondsLeft;
        const char* text;
    } cases[] = {
        {600, "00:10:00"},   {599, "00:09:59"},  {1, "00:00:01"},     {0, "00:00:00"},
        {-1, "00:00:00"},    {-3600, "00:00:00"}, {14400, "04:00:00"}, {3 * 3600 + 5 * 60 + 9, "03:05:09"},
        {86400 + 3661, "01:01:01"},  // whole days are not shown
    };
    // AddSeconds also takes negative amounts, which puts the return before `now`.
    for (const Case& c : cases)
        EXPECT_EQ(TicketTimeoutUpdater::RemainingTime(now, DeviceClock::AddSeconds(now, c.secondsLeft)), c.text)
            << c.secondsLeft << " s";
    // Half a second past is no part negative, but still nothing left to count.
    const DateTime halfPast{now.ticks - DateTime::TICKS_PER_SECOND / 2, now.kind};
    EXPECT_EQ(TicketTimeoutUpdater::RemainingTime(now, halfPast), "00:00:00");
}

// Works on bare labels without a template, so each updater is tested by itself; the last two tests
// use the whole popup.
class TicketLabelsTest : public test::CountersTest {
protected:
    // The Text comes first because the updater added afterwards writes into the Text of its own
    // object.
    GameObject* NewLabel(const char* name) {
        GameObject* label = UiObject(name, canvas);
        label->AddComponent<Text>();
        return label;
    }
    static std::string TextOf(GameObject* label) { return label->GetComponent<Text>()->text; }
};

TEST_F(TicketLabelsTest, CountdownLabelCountsDownOnceASecondToTheOldestReturnAndStopsWhileHidden) {
    GameObject* label = NewLabel("Countdown");
    // No ticket type is set, so the label follows the blue queue.
    label->AddComponent<TicketTimeoutUpdater>();
    Frame();
    EXPECT_EQ(TextOf(label), "All your free tickets are back!");

    TicketHandler::Instance().UseChallengeTicket();  // returns at 14:10:00
    // Returns queue up behind each other, ten minutes apart, and the label counts to the older
    // one.
    TicketHandler::Instance().UseChallengeTicket();  // and at 14:20:00
    // Game time moves 1.1 s for one second of clock, just enough for the once-a-second refresh to
    // run. The clock is then 14:00:01, which leaves 9 min 59 s until 14:10.
    ClockSecond();
    EXPECT_EQ(TextOf(label), "Next free ticket in 00:09:59");
    ClockSecond();
    EXPECT_EQ(TextOf(label), "Next free ticket in 00:09:58");

    label->SetActive(false);
    // Two clock seconds pass while the label is hidden, and its text stays as it was.
    ClockSecond();
    ClockSecond();
    EXPECT_EQ(TextOf(label), "Next free ticket in 00:09:58");
    label->SetActive(true);
    // Right at the moment of showing, without a frame in between: the clock is at 14:00:04, so 9
    // min 56 s are left.
    EXPECT_EQ(TextOf(label), "Next free ticket in 00:09:56");

    // Past the first return but before a check hands it back: nothing left, not a negative time.
    DeviceClock::Set(At(2026, 12, 23, 14, 10, 30));
    Seconds(1.1);
    EXPECT_EQ(TextOf(label), "Next free ticket in 00:00:00");
}

TEST_F(TicketLabelsTest, GreenCountdownFollowsTheGreenQueue) {
    GameObject* label = NewLabel("Countdown");
    label->AddComponent<TicketTimeoutUpdater>()->ticketType = Type::GreenTicket;
    // The blue ticket is there to tell the queues apart. At 15:30 its return at 14:10 has passed
    // and would read 00:00:00, while the green one at 18:00 leaves 2 h 30 min.
    TicketHandler::Instance().UseChallengeTicket();
    TicketHandler::Instance().UseCareerTicket();
    DeviceClock::Set(At(2026, 12, 23, 15, 30));
    Seconds(1.1);
    EXPECT_EQ(TextOf(label), "Next free ticket in 02:30:00");
}

TEST_F(TicketLabelsTest, RefillLabelShowsTodaysReturnsAgainstTheDailyLimit) {
    // Refills are counted per day under the day's number, so only the entry for today matters; a
    // day without an entry reads as 0.
    const int today = DeviceClock::Today();
    Data().regainedChallengeTicketsPerDay[today] = 3;
    Data().regainedChallengeTicketsPerDay[today - 1] = 8;  // yesterday's do not count
    Data().regainedCareerTicketsPerDay[today] = 2;
    // LabelText builds the text straight from the save record, so no label object is needed here.
    // The daily limits are 8 blue and 6 green.
    EXPECT_EQ(TicketRefillAmountUpdater::LabelText(Type::BlueTicket), "Free tickets today: 3/8 (up to 8 a day)");
    EXPECT_EQ(TicketRefillAmountUpdater::LabelText(Type::GreenTicket), "Free tickets today: 2/6 (up to 6 a day)");
    Data().regainedChallengeTicketsPerDay.Clear();
    EXPECT_EQ(TicketRefillAmountUpdater::LabelText(Type::BlueTicket), "Free tickets today: 0/8 (up to 8 a day)");
}

TEST_F(TicketLabelsTest, RefillLabelFollowsReturnsOnlyWhileShown) {
    GameObject* label = NewLabel("Refill");
    label->AddComponent<TicketRefillAmountUpdater>();
    TicketHandler& tickets = TicketHandler::Instance();
    tickets.UseChallengeTicket();
    tickets.UseChallengeTicket();
    EXPECT_EQ(TextOf(label), "Free tickets today: 0/8 (up to 8 a day)");
    // No frame runs in this test: the label changes as soon as the handler reports the return.
    tickets.RegainFreeChallengeTicket(1);
    EXPECT_EQ(TextOf(label), "Free tickets today: 1/8 (up to 8 a day)");

    label->SetActive(false);
    // This return is missed because the label is hidden. Showing it again reads the count afresh,
    // which is why 2 appears without a further return.
    tickets.RegainFreeChallengeTicket(1);
    EXPECT_EQ(TextOf(label), "Free tickets today: 1/8 (up to 8 a day)");
    label->SetActive(true);
    EXPECT_EQ(TextOf(label), "Free tickets today: 2/8 (up to 8 a day)");
}

TEST_F(TicketLabelsTest, TicketPopupShowsItsColourAndCountsDownInPopupTextOneUntilClosed) {
    TicketHandler::Instance().UseCareerTicket();  // a green return at 18:00
    // Held by a Handle, so the test can see the popup destroyed after the close button.
    Handle<GameObject> popup(Open("templates/TicketPopup"));
    // Set before the first frame, so the headline, countdown and refill text all start out green.
    popup->GetComponent<TicketPopupController>()->SetTicketType(Type::GreenTicket);
    Frame();
    EXPECT_EQ(Label(*popup, "Headline"), "Green tickets");
    EXPECT_EQ(Label(*popup, "PopupTextOne"), "Next free ticket in 04:00:00");
    EXPECT_EQ(Label(*popup, "Refill"), "Free tickets today: 0/6 (up to 6 a day)");
    ClockSecond();
    EXPECT_EQ(Label(*popup, "PopupTextOne"), "Next free ticket in 03:59:59");
    // The upper anchor sits at the top right corner of the canvas.
    EXPECT_EQ(popup->rectTransform()->anchorMax, Vec2(1.0f, 1.0f));

    popup->FindInSubtree("CloseButton")->GetComponent<Button>()->Press();
    Frame();
    EXPECT_FALSE(popup);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TicketLabelsTest, TicketPopupTextIsEmptyWhileNoReturnIsQueued) {
    GameObject* popup = Open("templates/TicketPopup");
    GameObject* allBack = popup->FindInSubtree("AllBackText");
    ASSERT_NE(allBack, nullptr);
    Frame();
    EXPECT_EQ(Label(*popup, "Headline"), "Blue tickets");
    EXPECT_EQ(Label(*popup, "PopupTextOne"), "");
    // The box does not stand empty: its own line says so in the countdown's place.
    EXPECT_TRUE(allBack->ActiveInHierarchy());
    EXPECT_EQ(Label(*popup, "AllBackText"), "All your free tickets are back!");

    TicketHandler::Instance().UseChallengeTicket();  // a blue return at 14:10
    ClockSecond();
    EXPECT_EQ(Label(*popup, "PopupTextOne"), "Next free ticket in 00:09:59");
    EXPECT_FALSE(allBack->ActiveInHierarchy()) << "never both lines at once";

    TicketHandler::Instance().RegainFreeChallengeTicket(1);
    ClockSecond();
    EXPECT_EQ(Label(*popup, "PopupTextOne"), "");
    EXPECT_TRUE(allBack->ActiveInHierarchy());
}

}  // namespace
}  // namespace arc
