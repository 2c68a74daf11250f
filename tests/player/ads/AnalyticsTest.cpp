// LocalAnalytics: one JSON line per event, appended to analytics.jsonl, or nothing when off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "platform/services/LocalAnalytics.h"
#include "player/AdComponents.h"

namespace arc::test {
namespace {

using Currency = Analytics::CurrencyType;

// A file that can't be opened gives an empty list, because the first getline fails. The tests
// therefore assert the number of lines before they index into them.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// The line without its time stamp, which is checked on its own.
std::string WithoutTime(const std::string& line) {
    // The pattern also takes the opening brace and the comma after the stamp, so the brace is put
    // back: {"time":"2026-12-23T14:00:00.000Z","event":"tutorialSkip"} becomes
    // {"event":"tutorialSkip"}. A line without a stamp comes back with a prefix that matches no
    // expected line and shows up in the failure message.
    static const std::regex stamp(R"(^\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z",)");
    return std::regex_search(line, stamp) ? "{" + std::regex_replace(line, stamp, "") : "no time stamp: " + line;
}

struct LineCase {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*report)(Analytics&);
    const char* line;
};
const LineCase LINES[] = {
    {"LevelStartWithoutData", [](Analytics& a) { a.LevelStart("Palm Island 1"); },
     R"({"event":"levelStart","level":"Palm Island 1","data":{}})"},
    {"LevelCompleteKeepsWholeAndDecimalValuesInOrder",
     [](Analytics& a) {
         // 23.46f widened to double is about 23.459999, so the writer has to round to get 23.46,
         // while whole values must show no decimal point.
         a.LevelComplete("Palm Island 1", {{"clearedChallenges", 2}, {"time", 23.46f}, {"turns", 5}, {"flags", 3}});
     },
     R"({"event":"levelComplete","level":"Palm Island 1","data":{"clearedChallenges":2,"time":23.46,"turns":5,"flags":3}})"},
    {"LevelFailOfAHeat", [](Analytics& a) { a.LevelFail("cup-1-3", {{"heat", 4}}); },
     R"({"event":"levelFail","level":"cup-1-3","data":{"heat":4}})"},
    {"LevelQuitEscapesQuotesInNames", [](Analytics& a) { a.LevelQuit("The \"Loop\""); },
     R"({"event":"levelQuit","level":"The \"Loop\"","data":{}})"},
    {"TutorialEventsHaveNoValues", [](Analytics& a) { a.TutorialSkip(); }, R"({"event":"tutorialSkip"})"},
    {"ItemAcquired",
     [](Analytics& a) { a.ItemAcquired(Currency::Premium, "store", 250, "diamond"); },
     R"({"event":"itemAcquired","currencyType":"premium","transactionContext":"store","amount":250,"itemId":"diamond"})"},
};

class LocalAnalyticsLine : public AdsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LocalAnalyticsLine, IsOneTimeStampedJsonLine) {
    // Default options write to the persistent data path, which SetUpAds pointed at this test's
    // folder. The file is read while `local` is still alive, so each event must reach it without
    // waiting for the destructor.
    LocalAnalytics local;
    GetParam().report(local);
    const auto lines = Lines(folder + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(WithoutTime(lines[0]), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Events, LocalAnalyticsLine, ::testing::ValuesIn(LINES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, LocalAnalyticsAppendsToTheLinesOfEarlierRuns) {
    // Each temporary is destroyed at the end of its statement and so stands for one run of the
    // game. The second must append, not start the file again.
    LocalAnalytics().TutorialStart();
    LocalAnalytics().TutorialComplete();
    const auto lines = Lines(folder + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(WithoutTime(lines[1]), R"({"event":"tutorialComplete"})");
}

TEST_F(AdsTest, LocalAnalyticsTurnedOffWritesNoFile) {
    LocalAnalytics::Options off;
    off.enabled = false;
    LocalAnalytics local(off);
    local.LevelStart("Palm Island 1");
    local.ItemAcquired(Currency::Soft, "adReward", 2, "blueTicket");
    EXPECT_FALSE(std::filesystem::exists(folder + "/analytics.jsonl"));
}

TEST_F(AdsTest, AFolderThatCannotBeWrittenLosesTheEventButNotTheGame) {
    LocalAnalytics::Options missing;
    // The parent folders don't exist either, and the check below expects that they are not created
    // for the file.
    missing.folder = folder + "/no/such/folder";
    LocalAnalytics local(missing);
    local.LevelStart("Palm Island 1");
    // The second call shows that a failed write leaves the object usable.
    local.LevelStart("Palm Island 1");
    EXPECT_FALSE(std::filesystem::exists(local.FilePath()));
}

// Reads the game's real settings, which SetUpTestSuite made reachable through the resource folder.
TEST_F(AdsTest, TheShippedSettingsTurnAnalyticsOn) { EXPECT_TRUE(AnalyticsEnabledInSettings()); }

}  // namespace
}  // namespace arc::test
