/*
 * Checks challenge conditions at three levels: single conditions against a lap's statistics, a
 * challenge that joins several, and challenges built from catalogue XML. The texts come from the
 * global Language object, which is reset around each test so that a language chosen elsewhere
 * cannot change the phrases compared.
 */
#include <gtest/gtest.h>

#include "courses/CourseChallenge.h"
#include "courses/CourseXmlParser.h"
#include "platform/Resources.h"
#include "presentation/Language.h"

namespace arc {
namespace {

class ChallengeConditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetFolders(ARC_RESOURCE_DIR, "data");
        Language::Reset();
    }
    void TearDown() override { Language::Reset(); }
};

// The lap's values are written in the order time, turns, flags: {45.0f, 9, 0} is 45 seconds, nine
// turns and no flags.
struct LapCase {
    const char* what;
    CourseLapStatistics lap;
    bool cleared;
};

TEST_F(ChallengeConditionTest, EachConditionClearsAtItsLimitExactly) {
    const CourseTimeCondition time(45.0f);
    const CourseTurnsCondition turns(3);
    const CourseFlagCondition flags(2);
    // Time and turns are upper limits, flags a lower one. The other two values are chosen to
    // mislead: the equal-time lap passes with nine turns and no flags, while 45.01 fails with no
    // turns and nine flags. A condition that read the wrong field would show up here.
    const LapCase timeCases[] = {{"equal time", {45.0f, 9, 0}, true}, {"slower", {45.01f, 0, 9}, false}, {"faster", {12.5f, 9, 0}, true}};
    for (const auto& c : timeCases) EXPECT_EQ(time.HasClearedCondition(c.lap), c.cleared) << c.what;
    const LapCase turnCases[] = {{"equal turns", {99, 3, 0}, true}, {"one more", {1, 4, 9}, false}, {"none", {99, 0, 0}, true}};
    for (const auto& c : turnCases) EXPECT_EQ(turns.HasClearedCondition(c.lap), c.cleared) << c.what;
    const LapCase flagCases[] = {{"equal flags", {99, 9, 2}, true}, {"one short", {1, 0, 1}, false}, {"more", {99, 9, 5}, true}};
    for (const auto& c : flagCases) EXPECT_EQ(flags.HasClearedCondition(c.lap), c.cleared) << c.what;
}

TEST_F(ChallengeConditionTest, AChallengeNeedsEveryConditionAndDescribesThemJoined) {
    CourseChallenge c("fast-with-flags");
    c.AddCondition(std::make_shared<CourseTimeCondition>(30.0f));
    c.AddCondition(std::make_shared<CourseFlagCondition>(2));
    EXPECT_TRUE(c.IsChallengeCleared({29.0f, 5, 2}));
    // In time but one flag short; the next lap has flags to spare but is a second late. Either
    // miss alone is enough to fail.
    EXPECT_FALSE(c.IsChallengeCleared({29.0f, 5, 1}));
    EXPECT_FALSE(c.IsChallengeCleared({31.0f, 5, 3}));
    // The descriptions are joined in the order the conditions were added, with nothing between
    // them.
    EXPECT_EQ(c.GetDescription(), c.GetClearConditions()[0]->GetTextDescription() + c.GetClearConditions()[1]->GetTextDescription());
    // With no condition to fail, even the worst lap clears the challenge.
    EXPECT_TRUE(CourseChallenge("empty").IsChallengeCleared({999.0f, 99, 0}));
    EXPECT_EQ(CourseChallenge("empty").GetDescription(), "");
}

TEST_F(ChallengeConditionTest, ValuesAndSentencesReadAsThePlayerSeesThem) {
    EXPECT_EQ(CourseTimeCondition(45.0f).GetConditionValueAsText(), "45.00");
    // Seconds are padded to two digits before the point and rounded to two after it, so 9.456
    // reads 09.46. Times over a minute stay in seconds: 62.5 reads 62.50.
    EXPECT_EQ(CourseTimeCondition(5.0f).GetConditionValueAsText(), "05.00");
    EXPECT_EQ(CourseTimeCondition(9.456f).GetConditionValueAsText(), "09.46");
    EXPECT_EQ(CourseTimeCondition(62.5f).GetConditionUiText(), "Time: 62.50");
    Language& l = Language::Instance();
    EXPECT_EQ(CourseTurnsCondition(1).GetTextDescription(), l.GetPhrase("CONDITION_ONE_TURN"));
    // Only exactly one has a phrase of its own; zero takes the same phrase as two, with its number
    // filled in.
    EXPECT_EQ(CourseTurnsCondition(0).GetTextDescription(), l.GetPhrase("CONDITION_TURNS", "0"));
    EXPECT_EQ(CourseTurnsCondition(2).GetTextDescription(), l.GetPhrase("CONDITION_TURNS", "2"));
    EXPECT_EQ(CourseFlagCondition(1).GetTextDescription(), l.GetPhrase("CONDITION_ONE_FLAG"));
    EXPECT_NE(CourseFlagCondition(3).GetTextDescription().find('3'), std::string::npos);
    EXPECT_EQ(CourseTimeCondition(45.0f).GetImageUrl(), "timer-icon-thick-transparent");
}

TEST_F(ChallengeConditionTest, TheCatalogueBuildsConditionsInTimeTurnsFlagsOrder) {
    const auto courses = CourseXmlParser::ParseCourseXml(R"(<courses><course><name>A</name><challenges>
        <challenge id="c1" flags="2" turns="3"/>
        <challenge id="c2" time="" turns="1"/>
        <challenge id="c3"/>
        <challenge id="c4" flags="1" time="20.5" turns="4"/>
      </challenges></course></courses>)");
    ASSERT_EQ(courses.size(), 1u);
    const auto& ch = courses[0]->challenges;
    // Must stop the test on a mismatch, since the lines below index the list.
    ASSERT_EQ(ch.size(), 4u);
    // The document writes flags before turns for c1, yet turns come first.
    EXPECT_EQ(ch[0].GetClearConditions()[0]->GetConditionUiText(), "Turns: 3");
    EXPECT_EQ(ch[0].GetClearConditions()[1]->GetConditionUiText(), "Flags: 2");
    EXPECT_EQ(ch[1].GetClearConditions().size(), 1u);  // an empty time is no condition
    EXPECT_TRUE(ch[2].GetClearConditions().empty());
    EXPECT_EQ(ch[3].GetClearConditions()[0]->GetConditionUiText(), "Time: 20.50");
    // Time is at 0 and turns at 1, which leaves flags at 2 although the document names them first.
    EXPECT_EQ(ch[3].GetClearConditions()[2]->GetConditionUiText(), "Flags: 1");
}

}  // namespace
}  // namespace arc
