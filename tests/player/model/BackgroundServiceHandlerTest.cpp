/*
 * Tests the service that hands used tickets back once their return time has passed. Two times are
 * at work: the device clock decides whether a return is due, while the checks themselves are paced
 * by game time, about one a second. Each ticket test therefore uses tickets or fills the save
 * record, moves DeviceClock, runs engine frames and then reads the counts. The check for each
 * ticket kind runs only while it has returns to wait for, which its flag on the service shows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ModelFixture.h"
#include "TestWorld.h"
#include "platform/World.h"
#include "player/BackgroundServiceHandler.h"

namespace arc {
namespace {

using test::At;

// Remembers the frame of every event, to tell one pass from several.
struct FrameRecorder : ISubscriptionListener {
    std::vector<int64_t> frames;
    void SubscriptionEventHappened(const std::string&) override { frames.push_back(Time::FrameCount()); }
};

class BackgroundServiceHandlerTest : public test::ModelTest {
protected:
    // The scene has to exist before the object is put into it. The frame of length zero starts the
    // component without moving game time.
    void SetUp() override {
        ModelTest::SetUp();
        engine.world().CreateScene("Title");
        service = engine.world().CreateObject("BackgroundServices")->AddComponent<BackgroundServiceHandler>();
        engine.Frame(0.0f);
    }
    // Frames of 1/60 s for about that many game seconds.
    void RunSeconds(float seconds) { engine.Frames(static_cast<int>(seconds * 60.0f) + 1); }
    // The first call creates the handler, so a test that starts from saved tickets fills Data()
    // before it.
    TicketHandler& Tickets() { return TicketHandler::Instance(); }

    test::TestEngine engine;
    BackgroundServiceHandler* service = nullptr;
};

TEST_F(BackgroundServiceHandlerTest, OnlyTheFirstCopyLivesAndItSurvivesSceneChanges) {
    engine.world().CreateObject("SecondCopy")->AddComponent<BackgroundServiceHandler>();
    // The second copy removes itself within a frame, and Instance() still gives the first one.
    engine.Frame();
    EXPECT_EQ(engine.world().Find("SecondCopy"), nullptr);
    EXPECT_EQ(BackgroundServiceHandler::Instance(), service);

    // Not additive, so the "Title" scene in which the service was created is replaced; the service
    // has to outlive it.
    engine.world().CreateScene("MainMenu", /*additive=*/false);
    engine.Frame();
    EXPECT_NE(engine.world().Find("BackgroundServices"), nullptr);
    EXPECT_EQ(BackgroundServiceHandler::Instance(), service);
}

TEST_F(BackgroundServiceHandlerTest, AReturnComesBackAtTheFirstTestAfterItsTime) {
    Tickets().UseChallengeTicket();  // back at 14:10
    EXPECT_TRUE(service->isCheckingForRegainedChallengeTickets);
    RunSeconds(2.0f);
    DeviceClock::Set(At(2026, 12, 23, 14, 10));
    // Long enough for at least one check at exactly 14:10:00. A return must lie in the past, so
    // the count stays at 4 until the clock is a second further.
    RunSeconds(2.0f);
    EXPECT_EQ(Tickets().GetNumberOfFreeChallengeTickets(), 4) << "due, but not yet past";

    DeviceClock::Advance(1);
    RunSeconds(1.0f);
    EXPECT_EQ(Tickets().GetNumberOfFreeChallengeTickets(), 5);
    EXPECT_TRUE(Tickets().GetRegainChallengeTicketsTimes().empty());
    // With the queue empty the check ends by itself.
    EXPECT_FALSE(service->isCheckingForRegainedChallengeTickets);
}

TEST_F(BackgroundServiceHandlerTest, AfterARestartEveryOverdueReturnIsHandedBackInOnePass) {
    Data().ticketChallengeFreeCount = 2;
    // All three times are hours before the fixture's 14:00. They bring the count from 2 to 5.
    Data().regainChallengeTicketsTimes = {At(2026, 12, 23, 9, 0), At(2026, 12, 23, 9, 10), At(2026, 12, 23, 9, 20)};
    FrameRecorder events;
    Tickets().subscriptionService.Subscribe(events);  // creating the handler starts the blue check
    EXPECT_TRUE(service->isCheckingForRegainedChallengeTickets);
    EXPECT_FALSE(service->isCheckingForRegainedCareerTickets);

    RunSeconds(1.1f);
    EXPECT_EQ(Tickets().GetNumberOfFreeChallengeTickets(), 5);
    ASSERT_EQ(events.frames.size(), 3u);
    // Frames are recorded in rising order, so an equal first and last means all three events fell
    // in one frame. One return per check would have spread them over seconds.
    EXPECT_EQ(events.frames.front(), events.frames.back());
    EXPECT_EQ(Tickets().GetChallengeTicketRefilledCount(), 3);
    EXPECT_FALSE(service->isCheckingForRegainedChallengeTickets);
}

TEST_F(BackgroundServiceHandlerTest, StoppedChecksHandNothingBackUntilTheyAreStartedAgain) {
    Tickets().UseChallengeTicket();
    Tickets().UseCareerTicket();
    EXPECT_TRUE(service->isCheckingForRegainedCareerTickets);
    service->StopBackgroundServices();
    EXPECT_FALSE(service->isCheckingForRegainedChallengeTickets);
    EXPECT_FALSE(service->isCheckingForRegainedCareerTickets);

    // Five hours covers both returns, ten minutes for the blue ticket and four hours for the green
    // one. The sum stays at 8, two short of the full 5 + 5, until the checks are started again.
    DeviceClock::Advance(5 * 3600);
    RunSeconds(3.0f);
    EXPECT_EQ(Tickets().GetNumberOfFreeChallengeTickets() + Tickets().GetNumberOfFreeCareerTickets(), 8);

    service->StartBackgroundServices();
    RunSeconds(1.1f);
    EXPECT_EQ(Tickets().GetNumberOfFreeChallengeTickets() + Tickets().GetNumberOfFreeCareerTickets(), 10);
}

TEST_F(BackgroundServiceHandlerTest, ChecksStandStillWhileGameTimeIsFrozen) {
    Data().regainCareerTicketsTimes = {At(2026, 12, 23, 9, 0)};
    Data().ticketCareerFreeCount = 4;
    service->StartBackgroundServices();
    // At scale 0 the frames go on but no game time passes, so the next check never comes, although
    // the return at 9:00 is long overdue. Back at scale 1 the same check hands the ticket over.
    Time::SetTimeScale(0.0f);
    RunSeconds(3.0f);
    EXPECT_EQ(Tickets().GetNumberOfFreeCareerTickets(), 4);
    Time::SetTimeScale(1.0f);
    RunSeconds(1.1f);
    EXPECT_EQ(Tickets().GetNumberOfFreeCareerTickets(), 5);
}

}  // namespace
}  // namespace arc
