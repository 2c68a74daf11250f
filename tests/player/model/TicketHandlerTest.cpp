#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <vector>

#include "ModelFixture.h"

namespace arc {
namespace {

using test::At;

class TicketHandlerTest : public test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Tickets().subscriptionService.Subscribe(events);
    }
    // Looked up on each call instead of being kept, since the fixture resets the handlers around
    // every test.
    TicketHandler& Tickets() { return TicketHandler::Instance(); }
    // A reference into the save record, so assigning to it changes what the handler sees next.
    std::deque<DateTime>& BlueQueue() { return Data().regainChallengeTicketsTimes; }
    std::deque<DateTime>& GreenQueue() { return Data().regainCareerTicketsTimes; }

    test::EventRecorder events;
};

TEST_F(TicketHandlerTest, ANewRecordHoldsFivePlusFifteenBlueAndFivePlusFiveGreen) {
    EXPECT_EQ(Tickets().GetNumberOfFreeChallengeTickets(), 5);
    EXPECT_EQ(Tickets().GetNumberOfUnfreeChallengeTickets(), 15);
    EXPECT_EQ(Tickets().GetNumberOfChallengeTickets(), 20);
    EXPECT_EQ(Tickets().GetNumberOfFreeCareerTickets(), 5);
    EXPECT_EQ(Tickets().GetNumberOfUnfreeCareerTickets(), 5);
    EXPECT_TRUE(Tickets().HasCareerTickets());
}

TEST_F(TicketHandlerTest, FiveFreeBlueUsesScheduleReturnsTenMinutesApartAndTheSixthTakesABoughtOne) {
    // The clock stands still at 14:00, so the spacing comes from the queue: the first return is
    // ten minutes from now, each later one ten minutes after the one before it.
    for (int i = 0; i < 5; ++i) Tickets().UseChallengeTicket();
    EXPECT_EQ(BlueQueue(), (std::deque<DateTime>{At(2026, 12, 23, 14, 10), At(2026, 12, 23, 14, 20), At(2026, 12, 23, 14, 30),
                                                 At(2026, 12, 23, 14, 40), At(2026, 12, 23, 14, 50)}));
    EXPECT_EQ(Tickets().GetNumberOfFreeChallengeTickets(), 0);

    // With no free ticket left, the bought stock drops from 15 to 14 and nothing is queued,
    // because only free tickets come back. The event is sent all the same, which makes six.
    Tickets().UseChallengeTicket();
    EXPECT_EQ(Tickets().GetNumberOfUnfreeChallengeTickets(), 14);
    EXPECT_EQ(BlueQueue().size(), 5u);
    EXPECT_EQ(events.Count(TicketHandler::EVENT_TICKET_CHALLENGE), 6);
    EXPECT_EQ(events.Count(TicketHandler::EVENT_TICKET_CAREER), 0);
}

// When a free blue ticket used at `now` comes back, given what today already counts.
struct BlueReturnCase {
    const char* description;
    DateTime now;
    int handedBackToday;            // stored under today's day key
    std::vector<DateTime> queued;   // returns already pending
    DateTime expected;
};
void PrintTo(const BlueReturnCase& c, std::ostream* os) { *os << c.description; }

class BlueReturnSchedule : public TicketHandlerTest, public ::testing::WithParamInterface<BlueReturnCase> {};

TEST_P(BlueReturnSchedule, PlacesTheReturnByTheSpacingAndTheDailyLimit) {
    const BlueReturnCase& c = GetParam();
    // The clock has to stand at the case's time before the use, because both the return time and
    // the day the limit applies to follow from it.
    DeviceClock::Set(c.now);
    Data().regainedChallengeTicketsPerDay[DeviceClock::DayKey(c.now)] = c.handedBackToday;
    BlueQueue().assign(c.queued.begin(), c.queued.end());
    // Keeps free and pending tickets at five together. The cases queue at most one return, so at
    // least four are free and the use cannot fall through to a bought ticket, which would queue
    // nothing.
    Data().ticketChallengeFreeCount = 5 - static_cast<int>(c.queued.size());

    Tickets().UseChallengeTicket();
    // An assertion that ends the test here, since back() on an empty queue is undefined.
    ASSERT_EQ(BlueQueue().size(), c.queued.size() + 1);
    EXPECT_EQ(BlueQueue().back().ToIsoText(), c.expected.ToIsoText());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlueReturnSchedule,
    ::testing::Values(
        BlueReturnCase{"an empty queue returns ten minutes from now", At(2026, 12, 23, 14, 0), 0, {}, At(2026, 12, 23, 14, 10)},
        BlueReturnCase{"a queued return is followed ten minutes after it", At(2026, 12, 23, 14, 0), 1,
                       {At(2026, 12, 23, 14, 5)}, At(2026, 12, 23, 14, 15)},
        BlueReturnCase{"eight handed back today move the next to 00:10 tomorrow", At(2026, 12, 23, 14, 0), 8, {},
                       At(2026, 12, 24, 0, 10)},
        BlueReturnCase{"seven handed back and one queued for today also reach the limit", At(2026, 12, 23, 14, 0), 7,
                       {At(2026, 12, 23, 14, 5)}, At(2026, 12, 24, 0, 10)},
        BlueReturnCase{"one already queued for tomorrow is followed ten minutes after it", At(2026, 12, 23, 14, 0), 8,
                       {At(2026, 12, 24, 0, 10)}, At(2026, 12, 24, 0, 20)},
        BlueReturnCase{"a return at 23:55 after the limit gives 00:10, not 00:05", At(2026, 12, 23, 23, 50), 7,
                       {At(2026, 12, 23, 23, 55)}, At(2026, 12, 24, 0, 10)},
        BlueReturnCase{"below the limit a late use spills over midnight", At(2026, 12, 23, 23, 55), 3, {},
                       At(2026, 12, 24, 0, 5)},
        BlueReturnCase{"the limit on the last day of a year moves to New Year's Day", At(2026, 12, 31, 18, 0), 8, {},
                       At(2027, 1, 1, 0, 10)},
        BlueReturnCase{"a return still queued from yesterday is not today's but is followed", At(2026, 12, 23, 9, 0), 0,
                       {At(2026, 12, 22, 23, 0)}, At(2026, 12, 22, 23, 10)},
        BlueReturnCase{"after the limit, a return overdue since the same day of last month is not tomorrow's",
                       At(2026, 12, 23, 14, 0), 8, {At(2026, 11, 24, 0, 10)}, At(2026, 12, 24, 0, 10)}),
    [](const ::testing::TestParamInfo<BlueReturnCase>& info) { return "Case" + std::to_string(info.index); });

// A clock set back (a year here) must not hold what was queued before it: the returns come at the
// spacing they would have from the present; a queue the present could have made stays as it is.
TEST_F(TicketHandlerTest, AClockSetBackPullsInThePendingReturnsAndLeavesAPossibleQueueAlone) {
    BlueQueue() = {At(2027, 12, 23, 14, 10), At(2027, 12, 23, 14, 20)};
    GreenQueue() = {At(2027, 12, 23, 18, 0), At(2027, 12, 23, 22, 0)};
    EXPECT_TRUE(Tickets().ClampPendingReturns());
    EXPECT_EQ(BlueQueue(), (std::deque<DateTime>{At(2026, 12, 23, 14, 10), At(2026, 12, 23, 14, 20)}));
    EXPECT_EQ(GreenQueue(), (std::deque<DateTime>{At(2026, 12, 23, 18, 0), At(2026, 12, 23, 22, 0)}));
    EXPECT_FALSE(Tickets().ClampPendingReturns());

    // Today's eight used up: tomorrow's first slots are what the present schedules too.
    Data().regainedChallengeTicketsPerDay[DeviceClock::Today()] = 8;
    BlueQueue() = {At(2026, 12, 24, 0, 10), At(2026, 12, 24, 0, 20)};
    GreenQueue() = {At(2026, 12, 23, 15, 0), At(2026, 12, 23, 19, 0)};
    EXPECT_FALSE(Tickets().ClampPendingReturns());

    // A ticket use pulls them in first and queues after them.
    Data().regainedChallengeTicketsPerDay[DeviceClock::Today()] = 0;
    BlueQueue() = {At(2027, 6, 1, 9, 0)};
    Tickets().UseChallengeTicket();
    EXPECT_EQ(BlueQueue(), (std::deque<DateTime>{At(2026, 12, 23, 14, 10), At(2026, 12, 23, 14, 20)}));
}

TEST_F(TicketHandlerTest, AUseWithFivePendingReturnsSchedulesNothing) {
    // Three free tickets with five pending is more than five together, so the length of the queue
    // alone has to stop a sixth return.
    Data().ticketChallengeFreeCount = 3;
    for (int i = 1; i <= 5; ++i) BlueQueue().push_back(At(2026, 12, 23, 15, i));
    Tickets().UseChallengeTicket();
    EXPECT_EQ(Tickets().GetNumberOfFreeChallengeTickets(), 2);
    EXPECT_EQ(BlueQueue().size(), 5u);
}

TEST_F(TicketHandlerTest, GreenReturnsAreRefilledToFiveFourHoursAfterTheLastOne) {
    Tickets().UseCareerTicket();
    EXPECT_EQ(GreenQueue(), (std::deque<DateTime>{At(2026, 12, 23, 18, 0)}));
    // An hour later the new return still goes four hours after the last queued one, 18:00 to
    // 22:00, and not four hours after the use, which would be 19:00.
    DeviceClock::Set(At(2026, 12, 23, 15, 0));
    Tickets().UseCareerTicket();
    EXPECT_EQ(GreenQueue(), (std::deque<DateTime>{At(2026, 12, 23, 18, 0), At(2026, 12, 23, 22, 0)}));
    EXPECT_EQ(events.Count(TicketHandler::EVENT_TICKET_CAREER), 2);
}

TEST_F(TicketHandlerTest, AGreenUseFromFewFreeTicketsQueuesEveryMissingReturn) {
    // The use leaves one free ticket, so four are missing from five. All four are queued at once,
    // four hours apart from 18:00, and run past midnight.
    Data().ticketCareerFreeCount = 2;
    Tickets().UseCareerTicket();
    EXPECT_EQ(GreenQueue(), (std::deque<DateTime>{At(2026, 12, 23, 18, 0), At(2026, 12, 23, 22, 0), At(2026, 12, 24, 2, 0),
                                                  At(2026, 12, 24, 6, 0)}));
}

TEST_F(TicketHandlerTest, AGreenUseWithoutFreeTicketsTakesABoughtOneAndQueuesNothing) {
    // All five free tickets are missing and the queue is empty, yet taking a bought ticket does
    // not trigger the refill.
    Data().ticketCareerFreeCount = 0;
    Tickets().UseCareerTicket();
    EXPECT_EQ(Tickets().GetNumberOfUnfreeCareerTickets(), 4);
    EXPECT_TRUE(GreenQueue().empty());
}

TEST_F(TicketHandlerTest, UsingATicketOfAColourWithNoneLeftOnlySendsTheEvent) {
    Data().ticketChallengeFreeCount = Data().ticketChallengeCount = 0;
    Data().ticketCareerFreeCount = Data().ticketCareerCount = 0;
    // Removed after the stocks are emptied, so that a file found later could only come from the
    // two uses.
    ForgetSaveFile();
    Tickets().UseChallengeTicket();
    Tickets().UseCareerTicket();
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(BlueQueue().empty());
    EXPECT_TRUE(GreenQueue().empty());
    EXPECT_EQ(Tickets().GetNumberOfChallengeTickets() + Tickets().GetNumberOfCareerTickets(), 0);
    EXPECT_EQ(events.Count(TicketHandler::EVENT_TICKET_CHALLENGE), 1);
    EXPECT_EQ(events.Count(TicketHandler::EVENT_TICKET_CAREER), 1);
}

TEST_F(TicketHandlerTest, AddedTicketsGoToTheChosenStockAreSavedAndAnnounced) {
    ForgetSaveFile();
    // The flag picks the stock: false adds to the bought tickets, 15 + 2 = 17, and true to the
    // free ones, 5 + 1 = 6. Five is therefore no ceiling for tickets that are added.
    Tickets().IncreaseChallengeTickets(2, false);
    Tickets().IncreaseCareerTickets(1, true);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(Tickets().GetNumberOfUnfreeChallengeTickets(), 17);
    EXPECT_EQ(Tickets().GetNumberOfFreeCareerTickets(), 6);
    EXPECT_EQ(events.Count(TicketHandler::EVENT_TICKET_CHALLENGE), 1);
    EXPECT_EQ(events.Count(TicketHandler::EVENT_TICKET_CAREER), 1);
}

TEST_F(TicketHandlerTest, AReturnHandedBackTodayCountsForTheDayItWasScheduledFor) {
    Data().ticketChallengeFreeCount = 3;
    // The head was due at 23:50 yesterday and the clock says 14:00 today. Handing it back counts
    // under 261222, so today's count stays 0 and today's limit is not used up. The 13:00 return is
    // also due but stays, as only one was asked for.
    BlueQueue() = {At(2026, 12, 22, 23, 50), At(2026, 12, 23, 13, 0)};
    ForgetSaveFile();
    Tickets().RegainFreeChallengeTicket(1);
    EXPECT_EQ(Tickets().GetNumberOfFreeChallengeTickets(), 4);
    EXPECT_EQ(BlueQueue(), (std::deque<DateTime>{At(2026, 12, 23, 13, 0)}));
    // Ends the test when the day is absent, before the next line dereferences what Find returns.
    ASSERT_TRUE(Data().regainedChallengeTicketsPerDay.Contains(261222));
    EXPECT_EQ(*Data().regainedChallengeTicketsPerDay.Find(261222), 1);
    EXPECT_EQ(Tickets().GetChallengeTicketRefilledCount(), 0);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(events.Count(TicketHandler::EVENT_TICKET_CHALLENGE), 1);
}

TEST_F(TicketHandlerTest, TodaysCountsSeparateHandedBackFromStillQueued) {
    Data().ticketChallengeFreeCount = 0;
    BlueQueue() = {At(2026, 12, 23, 13, 0), At(2026, 12, 23, 13, 10), At(2026, 12, 23, 13, 20), At(2026, 12, 23, 15, 0),
                   At(2026, 12, 24, 0, 10)};
    // Hands back the returns of 13:00, 13:10 and 13:20. The queue keeps 15:00 today and 00:10
    // tomorrow, so today has 3 handed back and 3 + 1 = 4 in all; tomorrow's return is in neither
    // number.
    for (int i = 0; i < 3; ++i) Tickets().RegainFreeChallengeTicket(1);
    Data().regainedChallengeTicketsPerDay[261222] = 6;  // yesterday's stay yesterday's

    EXPECT_EQ(Tickets().GetChallengeTicketRefilledCount(), 3);  // shown as 3/8
    EXPECT_EQ(Tickets().GetChallengeTicketRegainCount(), 4);    // and one more queued for today
}

TEST_F(TicketHandlerTest, AGreenReturnIsHandedBackLikeABlueOne) {
    Data().ticketCareerFreeCount = 4;
    GreenQueue() = {At(2026, 12, 23, 10, 0)};
    Tickets().RegainFreeCareerTicket(1);
    EXPECT_EQ(Tickets().GetNumberOfFreeCareerTickets(), 5);
    EXPECT_TRUE(GreenQueue().empty());
    EXPECT_EQ(Tickets().GetCareerTicketRefilledCount(), 1);
    EXPECT_EQ(events.Count(TicketHandler::EVENT_TICKET_CAREER), 1);
}

TEST_F(TicketHandlerTest, AReplacedSaveRecordIsTheOneTheHandlerUsesFromThenOn) {
    Tickets().UseChallengeTicket();
    // Overwrites the record in place after a use has queued a return. A handler holding its own
    // stock or queue would still report four free tickets and one pending return.
    Data() = SaveData();
    EXPECT_EQ(Tickets().GetNumberOfFreeChallengeTickets(), 5);
    EXPECT_TRUE(Tickets().GetRegainChallengeTicketsTimes().empty());
}

}  // namespace
}  // namespace arc
