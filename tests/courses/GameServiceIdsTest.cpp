/*
 * Checks that the game-service identifiers are read completely from their XML settings and that a
 * faulty document is refused with a message naming the fault. The tests use either the shipped
 * settings, through Instance(), or a generated document passed to InstallFrom. What is installed
 * is shared by the whole process, so the fixture resets it around each test. The table from
 * Settings() drives both the generated document and the checks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "courses/CourseXmlParser.h"
#include "courses/GameServiceIds.h"
#include "platform/Resources.h"

namespace arc {
namespace {

// A settings document with every setting; `edit` may change the line of one setting.
std::string Document(const std::string& editedName = "", const std::string& editedLine = "") {
    std::string xml = "<gameServices>\n";
    for (const auto& setting : GameServiceIds::Settings()) {
        const std::string line =
            std::string("  <setting name=\"") + setting.name + "\" value=\"ID_" + setting.name + "\"/>\n";
        // An empty replacement drops the setting altogether and leaves no blank line, so the
        // settings after it move up by one.
        xml += setting.name == editedName ? editedLine : line;
    }
    return xml + "</gameServices>\n";
}

class GameServiceIdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetFolders(ARC_RESOURCE_DIR, "");
        GameServiceIds::Reset();
    }
    void TearDown() override { GameServiceIds::Reset(); }
};

TEST_F(GameServiceIdsTest, TheShippedSettingsGiveEveryIdentifierADistinctEighteenCharacterValue) {
    const GameServiceIds& ids = GameServiceIds::Instance();
    std::set<std::string> values;
    for (const auto& setting : GameServiceIds::Settings()) {
        // The table holds a pointer to the member for each setting. The parentheses are needed
        // because .size() would otherwise bind before the .* operator.
        EXPECT_EQ((ids.*setting.value).size(), 18u) << setting.name;
        values.insert(ids.*setting.value);
    }
    // A set drops duplicates, so equal sizes mean that no two settings share a value.
    EXPECT_EQ(values.size(), GameServiceIds::Settings().size());
    EXPECT_EQ(GameServiceIds::Settings().size(), 25u);
}

TEST_F(GameServiceIdsTest, ChallengeCourseLeaderboardsExistForEveryFifthCourse) {
    const GameServiceIds& ids = GameServiceIds::InstallFrom(Document());
    EXPECT_EQ(ids.GetCourseLeaderboard(5), "ID_leaderboard_challenge_course_5");
    EXPECT_EQ(ids.GetCourseLeaderboard(40), "ID_leaderboard_challenge_course_40");
    // 3 and 41 are not multiples of five; 0, 45 and -5 are, but lie outside 5 to 40. Both kinds
    // give an empty text, not an error.
    for (int number : {0, 3, 41, 45, -5}) EXPECT_EQ(ids.GetCourseLeaderboard(number), "") << number;
    EXPECT_EQ(ids.Get("achievement_kv8_series_dominator"), "ID_achievement_kv8_series_dominator");
    EXPECT_EQ(ids.Get("no_such_setting"), "");
}

struct BadDocumentCase {
    const char* description;
    std::string xml;
    const char* message;
};
void PrintTo(const BadDocumentCase& c, std::ostream* os) { *os << c.description; }

class BadSettings : public GameServiceIdsTest, public ::testing::WithParamInterface<BadDocumentCase> {};

TEST_P(BadSettings, FailTheLoadNamingWhatIsWrong) {
    // Caught by hand because EXPECT_THROW would not look at the message. FAIL() returns from the
    // test, so it is reached only when the bad document loads.
    try {
        GameServiceIds::InstallFrom(GetParam().xml);
        FAIL() << "loaded: " << GetParam().description;
    } catch (const CatalogueError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettings,
    ::testing::Values(
        BadDocumentCase{"a missing setting", Document("leaderboard_challenge_course_25", ""),
                        "game-services.xml: the setting 'leaderboard_challenge_course_25' is missing"},
        BadDocumentCase{"an unknown name",
                        Document("achievement_complete_10_challenges",
                                 "  <setting name=\"achievement_complete_11_challenges\" value=\"X\"/>\n"),
                        "game-services.xml:2: <setting> needs the name of a game-service setting"},
        BadDocumentCase{"an empty value",
                        Document("achievement_complete_50_challenges",
                                 "  <setting name=\"achievement_complete_50_challenges\" value=\"\"/>\n"),
                        "game-services.xml:3: setting 'achievement_complete_50_challenges' needs a value"},
        BadDocumentCase{"a setting given twice",
                        Document("achievement_complete_50_challenges",
                                 "  <setting name=\"achievement_complete_10_challenges\" value=\"Y\"/>\n"),
                        "game-services.xml:3: setting 'achievement_complete_10_challenges' given twice"},
        BadDocumentCase{"malformed XML", "<gameServices><setting name=", "game-services.xml:"}),
    [](const ::testing::TestParamInfo<BadDocumentCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(GameServiceIdsTest, TheCourseCatalogueUsesTheLeaderboardSettingOfEachCourseNumber) {
    std::ifstream file(std::string(ARC_RESOURCE_DIR) + "/courses.xml");
    if (!file) GTEST_SKIP() << "no course catalogue in the resources yet";
    std::ostringstream text;
    text << file.rdbuf();
    const GameServiceIds& ids = GameServiceIds::Instance();
    // Courses whose number has no leaderboard are compared as well: they must carry the same empty
    // id that the lookup gives.
    for (const auto& course : CourseXmlParser::ParseCourseXml(text.str()))
        EXPECT_EQ(course->leaderboardId, ids.GetCourseLeaderboard(course->NumberValue())) << course->name.value_or("");
}

}  // namespace
}  // namespace arc
