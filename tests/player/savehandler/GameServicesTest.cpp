// Delivery of service replies, and the fake game service's chosen answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/FakeGameServices.h"
#include "platform/services/ServiceReplyQueue.h"

namespace arc::test {
namespace {

TEST(ServiceReplyQueue, RepliesRunInLaterPumpsInTheOrderPosted) {
    ServiceReplyQueue queue;
    std::vector<std::string> ran;
    queue.Post(2, [&] { ran.push_back("slow"); });
    // Runs in the first pump and posts from inside it. The new reply must wait for the second pump
    // even though its delay is 1, so a pump never runs what its own replies add.
    queue.Post(1, [&] {
        ran.push_back("first");
        queue.Post(1, [&] { ran.push_back("posted by a reply"); });
    });
    // A delay of 0 still means the next pump, so this reply shares the first pump with the one of
    // delay 1 and follows it in posting order.
    queue.Post(0, [&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside the request";

    queue.Pump();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    queue.Pump();
    // Both late replies fall due in the second pump; `slow` goes first because it was posted
    // earlier.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "slow", "posted by a reply"}));
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(GameServicesInstance, PumpDeliversTheRepliesOfTheInstalledService) {
    auto fake = std::make_shared<FakeGameServices>();
    GameServices::SetInstance(fake);
    bool signedIn = false;
    GameServices::Instance().SignIn([&](bool ok, const std::string&) { signedIn = ok; });
    EXPECT_FALSE(signedIn);
    PumpGameServiceCallbacks();
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(GameServices::Instance().IsSignedIn());
    // The installed service is shared by the whole process, so it is removed again before another
    // test can meet this fake.
    GameServices::Reset();
}

struct OpenCase {
    const char* name;
    FakeReply reply;
    int pumpsUntilAnswer;  // 0: never
    ServiceStatus status;
    bool isOpen;
};

class FakeOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(FakeOpen, AnswersAsTheTestChose) {
    const OpenCase& c = GetParam();
    FakeGameServices fake;
    fake.Answer(FakeGameServices::Request::Open, c.reply);
    int answers = 0;
    SavedGameResult got;
    fake.OpenSavedGame("gamesave", SavedGameDataSource::ReadCacheOrNetwork, SavedGameConflictPolicy::UseLongestPlaytime,
                       [&](const SavedGameResult& r) {
                           answers++;
                           got = r;
                       });
    for (int pump = 1; pump <= 10; pump++) {
        fake.PumpReplies();
        // Checked after each of ten pumps, so a late, early or repeated answer fails. For Slow the
        // count must be 0 after pumps 1 to 3 and 1 from pump 4 to 10.
        EXPECT_EQ(answers, c.pumpsUntilAnswer != 0 && pump >= c.pumpsUntilAnswer ? 1 : 0) << "after pump " << pump;
    }
    // Without an answer `got` was never filled, so there is nothing more to compare; the status in
    // the Never case is just a filler.
    if (c.pumpsUntilAnswer == 0) return;
    EXPECT_EQ(got.status, c.status);
    // NotOpen reports Success with a game that is not open, so a caller has to check both the
    // status and isOpen.
    EXPECT_EQ(got.metadata.isOpen, c.isOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FakeOpen,
    ::testing::Values(OpenCase{"Success", FakeReply::Success(), 1, ServiceStatus::Success, true},
                      OpenCase{"Failure", FakeReply::Failure("offline"), 1, ServiceStatus::Failure, false},
                      OpenCase{"NotOpen", FakeReply::NotOpen(), 1, ServiceStatus::Success, false},
                      OpenCase{"Slow", FakeReply::Success().After(4), 4, ServiceStatus::Success, true},
                      OpenCase{"Never", FakeReply::Never(), 0, ServiceStatus::Failure, false}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST(FakeGameServices, CanceledSignInGivesTheCancelText) {
    FakeGameServices fake;
    fake.AnswerNext(FakeGameServices::Request::SignIn, FakeReply::Canceled());
    std::string error;
    // Starts as true, so that false afterwards proves the callback ran and reported the failure.
    bool ok = true;
    fake.SignIn([&](bool success, const std::string& text) {
        ok = success;
        error = text;
    });
    fake.PumpReplies();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "Authentication canceled");
    EXPECT_FALSE(fake.IsSignedIn());
}

}  // namespace
}  // namespace arc::test
