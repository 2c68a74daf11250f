#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CourseFixture.h"
#include "courses/AchievementHandler.h"
#include "courses/CourseStatisticHandler.h"
#include "courses/GameServiceIds.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/services/FakeGameServices.h"

namespace arc {
namespace {

using Type = AchievementHandler::Type;

class AchievementHandlerTest : public test::CourseTest {
protected:
    // Each test starts signed in, so one about a signed-out player has to switch that off itself.
    void SetUp() override {
        CourseTest::SetUp();
        Resources::SetFolders(ARC_RESOURCE_DIR, "");
        GameServiceIds::Reset();
        GameServices::SetInstance(services);
        services->SetSignedIn(true);
    }
    // The service is process-wide; without the reset the fake would stay installed for tests that
    // follow.
    void TearDown() override {
        GameServices::Reset();
        GameServiceIds::Reset();
        CourseTest::TearDown();
    }
    // The total is the number of cleared challenges, here all put on one course under made-up ids.
    // The list is replaced, not extended: 3 leaves C0, C1 and C2 whatever was there before.
    void SetTrophies(int trophies) {
        auto& cleared = CourseStatisticHandler::Instance().GetStatisticsForCourse("Palm Island 1")->clearedChallenges;
        cleared.clear();
        for (int i = 0; i < trophies; ++i) cleared.push_back("C" + std::to_string(i));
    }
    AchievementHandler& Achievements() { return AchievementHandler::Instance(); }
    std::string Id(Type type) { return Achievements().GetIdFromType(type); }
    // Keeps the order of the requests and their repeats, and includes requests that were answered
    // with a failure. On the way it checks that each one reported full completion.
    std::vector<std::string> Reported() const {
        std::vector<std::string> ids;
        for (const auto& [id, percent] : services->achievementReports) {
            EXPECT_EQ(percent, 100.0);
            ids.push_back(id);
        }
        return ids;
    }
    // A reference into the saved data, so a test can also plant a record through it.
    std::vector<std::string>& Cleared() { return Data().clearedAchievements; }

    std::shared_ptr<FakeGameServices> services = std::make_shared<FakeGameServices>();
};

TEST_F(AchievementHandlerTest, TypesNameTheChallengeAchievementSettingsAndNothingElse) {
    const GameServiceIds& ids = GameServiceIds::Instance();
    EXPECT_EQ(Id(Type::Challenge10), ids.achievement_complete_10_challenges);
    EXPECT_EQ(Id(Type::Challenge50), ids.achievement_complete_50_challenges);
    EXPECT_EQ(Id(Type::Challenge100), ids.achievement_complete_100_challenges);
    EXPECT_EQ(Id(Type::Challenge150), ids.achievement_complete_150_challenges);
    EXPECT_EQ(Id(Type::Challenge200), ids.achievement_complete_200_challenges);

    const Type outside = static_cast<Type>(5);
    EXPECT_EQ(Id(outside), "");
    EXPECT_FALSE(Achievements().IsAchievementCleared(outside));
    // The check looks for the type's id in the saved list, not for the type itself, so planting
    // that id makes even an outside value count as cleared.
    Cleared().push_back("");
    EXPECT_TRUE(Achievements().IsAchievementCleared(outside));
}

// Which achievements a finished lap reports at a trophy total, in order.
struct LimitCase {
    int trophies;
    std::vector<Type> reported;
};
// GoogleTest finds this by argument type and shows it for a failing case instead of the raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.trophies << " trophies"; }

class AchievementLimits : public AchievementHandlerTest, public ::testing::WithParamInterface<LimitCase> {};

// Nothing is pumped here: the requests alone are compared, before any reply.
TEST_P(AchievementLimits, EveryLimitReachedIsReportedInOrder) {
    SetTrophies(GetParam().trophies);
    Achievements().ReportChallengeAchievements();
    std::vector<std::string> expected;
    for (Type type : GetParam().reported) expected.push_back(Id(type));
    EXPECT_EQ(Reported(), expected);
}

// 9 and 10 lie on either side of the first limit, 149 is one short of the fourth, and 200 reaches
// the last.
INSTANTIATE_TEST_SUITE_P(
    Cases, AchievementLimits,
    ::testing::Values(LimitCase{9, {}}, LimitCase{10, {Type::Challenge10}},
                      LimitCase{149, {Type::Challenge10, Type::Challenge50, Type::Challenge100}},
                      LimitCase{200,
                                {Type::Challenge10, Type::Challenge50, Type::Challenge100, Type::Challenge150,
                                 Type::Challenge200}}));

TEST_F(AchievementHandlerTest, TrophiesWonSignedOutAreReportedAfterTheFirstLapSignedInAndThenNeverAgain) {
    services->SetSignedIn(false);
    SetTrophies(50);
    Achievements().ReportChallengeAchievements();
    PumpGameServiceCallbacks();
    EXPECT_TRUE(Reported().empty());
    EXPECT_TRUE(Cleared().empty());

    // 50 trophies reach two limits, 10 and 50. The signed-out call left nothing queued, so both
    // requests come from the call below.
    services->SetSignedIn(true);
    Achievements().ReportChallengeAchievements();
    EXPECT_TRUE(Cleared().empty()) << "recorded only when the reply comes";
    PumpGameServiceCallbacks();
    EXPECT_EQ(Cleared(), (std::vector<std::string>{Id(Type::Challenge10), Id(Type::Challenge50)}));

    // Both ids are on record by now, so the count stays at the two from the call before.
    Achievements().ReportChallengeAchievements();
    EXPECT_EQ(Reported().size(), 2u);
}

TEST_F(AchievementHandlerTest, AFailedReportLeavesNoRecordAndIsMadeAgainAfterTheNextLap) {
    SetTrophies(10);
    // The prepared failure answers one request only; the second report below gets the fake's
    // ordinary reply.
    services->AnswerNext(FakeGameServices::Request::Achievement, FakeReply::Failure());
    Achievements().ReportChallengeAchievements();
    PumpGameServiceCallbacks();
    EXPECT_TRUE(Cleared().empty());

    Achievements().ReportChallengeAchievements();
    PumpGameServiceCallbacks();
    EXPECT_EQ(Reported().size(), 2u);
    EXPECT_EQ(Cleared(), (std::vector<std::string>{Id(Type::Challenge10)}));
}

// The result panel reports through this handler alone; what each reply said goes to the log.
TEST_F(AchievementHandlerTest, EveryReplyIsLoggedWithTheTrophiesItWasFor) {
    std::vector<std::string> lines;
    Debug::SetSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    SetTrophies(50);
    services->AnswerNext(FakeGameServices::Request::Achievement, FakeReply::Failure());
    Achievements().ReportChallengeAchievements();
    PumpGameServiceCallbacks();
    Debug::SetSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"Report 10 challenges cleared: False", "Report 50 challenges cleared: True"}));
}

TEST_F(AchievementHandlerTest, TwoLapsBeforeTheReplyRecordTheAchievementOnce) {
    SetTrophies(10);
    Achievements().ReportChallengeAchievements();
    // No reply has come yet, so the record cannot show that the first report is on its way.
    // Whatever replies follow, the id must be stored once.
    Achievements().ReportChallengeAchievements();
    PumpGameServiceCallbacks();
    EXPECT_EQ(Cleared(), (std::vector<std::string>{Id(Type::Challenge10)}));
}

}  // namespace
}  // namespace arc
