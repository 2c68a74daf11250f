// The course catalogue: how a document is read (defaults, orders, repeated and skipped elements,
// bad data), and the catalogue the game ships.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "courses/CourseHandler.h"
#include "courses/CourseXmlParser.h"

namespace arc {
namespace {

// Adds the root element and goes through the real parser, so a case writes only its course
// elements. The courses come back in document order.
std::vector<std::shared_ptr<const CourseData>> Parse(const std::string& courses) {
    return CourseXmlParser::ParseCourseXml("<courses>" + courses + "</courses>");
}

// A wrong count is recorded as a failure, and an empty list then yields a default course, so
// callers can always dereference the result. ASSERT_EQ cannot be used here because it needs a
// function that returns void.
std::shared_ptr<const CourseData> One(const std::string& inside) {
    const auto list = Parse("<course>" + inside + "</course>");
    EXPECT_EQ(list.size(), 1u);
    return list.empty() ? std::make_shared<CourseData>() : list.front();
}

TEST(CourseCatalogueReading, AnEmptyCourseHasTheDefaultsOfEveryField) {
    const auto c = One("");
    // These fields are optional values, and the test is whether each holds one, not whether its
    // text is empty. A single field that was set fails the line.
    EXPECT_FALSE(c->name || c->number || c->scenePath || c->subIndex || c->iconUrl);
    EXPECT_EQ(c->maxTurns, 0);
    EXPECT_EQ(c->unlockTrophyAmount, 0);
    EXPECT_TRUE(c->challenges.empty());
    EXPECT_TRUE(c->flyoverPoints.empty());
    EXPECT_FALSE(c->cameraSetting.has_value()) << "no cameraSetting: none";
    // Zero stands for no speed given by the course; the car then keeps its own.
    EXPECT_EQ(c->carSetting.speed, 0.0f);
    EXPECT_EQ(c->carSetting.startX, 0.0f);
    EXPECT_EQ(c->carSetting.startY, 0.0f);
    EXPECT_EQ(c->carSetting.startRotation, 0.0f);
    EXPECT_FALSE(c->flagObjectName || c->finishlineObjectName);
    EXPECT_EQ(c->leaderboardId, "");
    EXPECT_FALSE(c->HasLeaderboard());
}

// Elements are recognised by name and not by depth: iconUrl is found although it sits inside an
// element the catalogue does not otherwise use.
TEST(CourseCatalogueReading, EveryElementIsReadWhereverItLiesInTheCourse) {
    const auto c = One(R"(<name>Palm Island 3</name><number>3</number><scenePath>palm-island</scenePath>
        <extra><iconUrl>course-icons/palm-island</iconUrl></extra><maxTurns> 12 </maxTurns>
        <unlockTrophyAmount>4</unlockTrophyAmount><car speed="5.5" startX="1.5" startY="-2" startRotation="270"/>
        <cameraSetting startX="1" startY="2" minX="-3" minY="-4" maxX="5" maxY="6"/>
        <flyoverPoints><point x="1" y="2"/><point x="-3.5" y="4"/></flyoverPoints>
        <gameObjects flags="FlagSet3" finishline="FinishLine3"/><leaderboardId>board</leaderboardId>)");
    EXPECT_EQ(c->name, "Palm Island 3");
    // The number is kept as text and converted on request.
    EXPECT_EQ(c->NumberValue(), 3);
    EXPECT_EQ(c->iconUrl, "course-icons/palm-island");
    EXPECT_EQ(c->maxTurns, 12) << "white space round the digits";
    EXPECT_EQ(c->unlockTrophyAmount, 4);
    EXPECT_EQ(c->carSetting.speed, 5.5f);
    EXPECT_EQ(c->carSetting.startY, -2.0f);
    EXPECT_EQ(c->carSetting.startRotation, 270.0f);
    ASSERT_TRUE(c->cameraSetting.has_value());
    EXPECT_EQ(c->cameraSetting->minY, -4.0f);
    EXPECT_EQ(c->cameraSetting->maxY, 6.0f);
    // The document gives x and y only; the parser puts every flyover point at z -10.
    EXPECT_EQ(c->flyoverPoints, (std::vector<Vec3>{{1, 2, -10}, {-3.5f, 4, -10}}));
    EXPECT_EQ(c->flagObjectName, "FlagSet3");
    EXPECT_EQ(c->finishlineObjectName, "FinishLine3");
    EXPECT_TRUE(c->HasLeaderboard());
}

struct SubIndexCase {
    const char* inside;
    const char* subIndex;
};
// Cases are shown by their expected sub index.
void PrintTo(const SubIndexCase& c, std::ostream* os) { *os << c.subIndex; }

class CourseSubIndexTest : public ::testing::TestWithParam<SubIndexCase> {};

TEST_P(CourseSubIndexTest, TheSubIndexIsItsElementOrElseTheLastCharacterOfTheName) {
    EXPECT_EQ(One(GetParam().inside)->GetCourseSubIndex(), GetParam().subIndex);
}

// An element with text wins over the name, and an empty one falls back to it. The last case needs
// a whole character: in UTF-8 the final letter takes two bytes, so cutting off one byte would give
// broken text.
INSTANTIATE_TEST_SUITE_P(Cases, CourseSubIndexTest,
                         ::testing::Values(SubIndexCase{"<name>Palm Island 1</name>", "1"},
                                           SubIndexCase{"<name>Palm Island 1</name><courseSubIndex>IV</courseSubIndex>", "IV"},
                                           SubIndexCase{"<name>Palm Island 2</name><courseSubIndex></courseSubIndex>", "2"},
                                           SubIndexCase{"<name>Glaciär å</name>", "å"}));

// The translated name depends on the scene path, not on the name element: a course with a name but
// no scene gets the same fallback as one with an unknown scene.
TEST(CourseCatalogueReading, AnUnknownOrMissingSceneHasTheNameCourseQuestionMarks) {
    EXPECT_EQ(One("<scenePath>volcano</scenePath>")->GetTranslatedCourseName(), "course ???");
    EXPECT_EQ(One("<name>No scene</name>")->GetTranslatedCourseName(), "course ???");
}

// The field is plain text rather than an optional value, so a missing element and an empty one
// cannot be told apart afterwards, and both mean no board.
TEST(CourseCatalogueReading, AnAbsentOrEmptyLeaderboardIsNoLeaderboard) {
    EXPECT_FALSE(One("")->HasLeaderboard());
    const auto empty = One("<leaderboardId></leaderboardId>");
    EXPECT_EQ(empty->leaderboardId, "");
    EXPECT_FALSE(empty->HasLeaderboard());
    EXPECT_TRUE(One("<leaderboardId>CgkI</leaderboardId>")->HasLeaderboard());
}

// The kinds of a challenge's conditions, in order: T time, U turns, F flags.
std::string Kinds(const CourseChallenge& c) {
    // Each condition adds the letter of its class, so a time and a flag condition give TF. A new
    // kind of condition would add nothing until it gets a line here.
    std::string kinds;
    for (const auto& condition : c.GetClearConditions()) {
        if (dynamic_cast<const CourseTimeCondition*>(condition.get())) kinds += 'T';
        if (dynamic_cast<const CourseTurnsCondition*>(condition.get())) kinds += 'U';
        if (dynamic_cast<const CourseFlagCondition*>(condition.get())) kinds += 'F';
    }
    return kinds;
}

struct ChallengeCase {
    // Pasted into the challenge element after its id, so it must be valid XML attribute text.
    const char* attributes;
    const char* kinds;
};
void PrintTo(const ChallengeCase& c, std::ostream* os) { *os << c.attributes; }

class ChallengeAttributeTest : public ::testing::TestWithParam<ChallengeCase> {};

TEST_P(ChallengeAttributeTest, ConditionsComeInTheOrderTimeTurnsFlagsWhateverTheAttributeOrder) {
    const auto c = One(std::string("<challenges><challenge id=\"c\" ") + GetParam().attributes + "/></challenges>");
    ASSERT_EQ(c->challenges.size(), 1u);
    EXPECT_EQ(c->challenges[0].GetId(), "c");
    EXPECT_EQ(Kinds(c->challenges[0]), GetParam().kinds);
}

// The first case writes the attributes in reverse and still expects TUF. An attribute that is
// present but empty makes no condition, so the second case is left with turns alone.
INSTANTIATE_TEST_SUITE_P(Cases, ChallengeAttributeTest,
                         ::testing::Values(ChallengeCase{R"(flags="2" turns="3" time="40")", "TUF"},
                                           ChallengeCase{R"(time="" turns="3")", "U"},
                                           ChallengeCase{R"(flags="1" turns="3")", "UF"},
                                           ChallengeCase{R"(flags="1" time="9.5")", "TF"}, ChallengeCase{"", ""}));

TEST(CourseCatalogueReading, ChallengeValuesAndIdsAreKeptInDocumentOrder) {
    const auto c = One(R"(<challenges><challenge id="a" time="45.5" turns="7" flags="3"/><challenge time="1"/>
        </challenges><challenges><challenge id="b" turns="2"/></challenges>)");
    // Two challenges from the first container and one from the second.
    ASSERT_EQ(c->challenges.size(), 3u) << "a second container appends";
    const auto& first = c->challenges[0].GetClearConditions();
    // Casting to a reference throws when the condition is of another kind, so a wrong order fails
    // the test here instead of reading a wrong field.
    EXPECT_EQ(dynamic_cast<const CourseTimeCondition&>(*first[0]).maxTime, 45.5f);
    EXPECT_EQ(dynamic_cast<const CourseTurnsCondition&>(*first[1]).maxTurns, 7);
    EXPECT_EQ(dynamic_cast<const CourseFlagCondition&>(*first[2]).requiredFlagCount, 3);
    // A challenge without an id is kept, not dropped, and so holds its place in the order.
    EXPECT_EQ(c->challenges[1].GetId(), "") << "no id";
    EXPECT_EQ(c->challenges[2].GetId(), "b");
}

TEST(CourseCatalogueReading, ACarWithoutSpeedOrWithAnEmptyOneKeepsTheCarsOwnSpeed) {
    EXPECT_EQ(One(R"(<car startX="1" startY="2" startRotation="90"/>)")->carSetting.speed, 0.0f);
    // An empty speed counts as a missing one instead of a bad number, and the attributes after it
    // are still read: the rotation arrives as 90.
    const auto empty = One(R"(<car speed="" startX="1" startY="2" startRotation="90"/>)");
    EXPECT_EQ(empty->carSetting.speed, 0.0f);
    EXPECT_EQ(empty->carSetting.startRotation, 90.0f);
}

TEST(CourseCatalogueReading, CameraAdjustmentPointsInsideACourseAreSkipped) {
    const auto c = One(R"(<name>A</name><cameraAdjustmentPoints><point x="1" y="2" adjX="3" adjY="4"/>
        </cameraAdjustmentPoints><maxTurns>5</maxTurns>)");
    EXPECT_TRUE(c->cameraAdjustmentPoints.empty());
    // Both lists use elements called point, so a reader that only ignored the outer element would
    // take (1, 2) for a flyover point.
    EXPECT_TRUE(c->flyoverPoints.empty()) << "their points are not flyover points";
    EXPECT_EQ(c->maxTurns, 5) << "reading goes on after them";
}

TEST(CourseCatalogueReading, TwoCoursesOfOneNameAnswerTheFirst) {
    const auto list = Parse("<course><name>Twin</name><number>1</number></course>"
                            "<course><name>Twin</name><number>2</number></course>"
                            "<course><name>Other</name></course>");
    // The parser keeps both twins; choosing between them is left to the lookup by name.
    ASSERT_EQ(list.size(), 3u);
    // This replaces the global course handler, which is why the test ends with a reset: later
    // tests would otherwise find these courses.
    CourseHandler::InstallFrom("<courses><course><name>Twin</name><number>1</number></course>"
                               "<course><name>Twin</name><number>2</number></course></courses>");
    EXPECT_EQ(CourseHandler::Instance().GetCourseData("Twin")->number, "1");
    // An unknown name gives a null pointer, not an error, so callers have to check.
    EXPECT_EQ(CourseHandler::Instance().GetCourseData("twin"), nullptr) << "names compare exactly";
    CourseHandler::Reset();
}

struct BadCase {
    // Also becomes the end of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* document;
    const char* start;  // of the error message
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadCatalogueTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCatalogueTest, ABadNumberOrAMissingAttributeFailsTheLoadNamingFileAndLine) {
    try {
        CourseXmlParser::ParseCourseXml(GetParam().document);
        // Reached only when the parser accepted the bad document.
        ADD_FAILURE() << "no error";
    } catch (const CatalogueError& e) {
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix: 0 when the message begins with the file and line, npos otherwise.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().start, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCatalogueTest,
    ::testing::Values(BadCase{"Turns", "<courses>\n<course>\n<maxTurns>ten</maxTurns></course></courses>", "courses.xml:3:"},
                      BadCase{"Trophies", "<courses><course>\n<unlockTrophyAmount>4.5</unlockTrophyAmount></course></courses>",
                              "courses.xml:2:"},
                      BadCase{"CameraValue", "<courses><course>\n\n<cameraSetting startX=\"1,5\" startY=\"0\" minX=\"0\" "
                                             "minY=\"0\" maxX=\"0\" maxY=\"0\"/></course></courses>",
                              "courses.xml:3:"},
                      BadCase{"CameraMissing", "<courses><course><cameraSetting startX=\"1\"/></course></courses>",
                              "courses.xml:1:"},
                      BadCase{"CarStart", "<courses><course>\n<car speed=\"5\" startX=\"1\" startY=\"2\"/></course></courses>",
                              "courses.xml:2:"},
                      BadCase{"CarSpeed", "<courses><course>\n<car speed=\"fast\" startX=\"1\" startY=\"2\" "
                                          "startRotation=\"0\"/></course></courses>",
                              "courses.xml:2:"},
                      BadCase{"ChallengeTime", "<courses><course><challenges>\n<challenge id=\"a\" time=\"soon\"/>"
                                               "</challenges></course></courses>",
                              "courses.xml:2:"},
                      BadCase{"FlyoverPoint", "<courses><course><flyoverPoints>\n<point x=\"1\"/></flyoverPoints></course></courses>",
                              "courses.xml:2:"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- the shipped catalogue

class ShippedCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(std::string(ARC_RESOURCE_DIR) + "/courses.xml");
        // A fatal failure in SetUp keeps the test body from running, so a missing file is reported
        // once as such and not as a series of wrong courses.
        ASSERT_TRUE(file) << "resources/courses.xml";
        std::ostringstream text;
        text << file.rdbuf();
        courses = CourseXmlParser::ParseCourseXml(text.str());
    }
    std::vector<std::shared_ptr<const CourseData>> courses;
};

TEST_F(ShippedCatalogueTest, ThePalmIslandCoursesComeFirstNumberedOneToFive) {
    // More courses may follow; the first five must exist because they are indexed below.
    ASSERT_GE(courses.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const CourseData& c = *courses[i];
        // Positions count from 0 and courses from 1, so position 0 must be Palm Island 1 with
        // FlagSet1 and FinishLine1.
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(c.name, "Palm Island " + n);
        EXPECT_EQ(c.number, n);
        EXPECT_EQ(c.GetCourseSubIndex(), n);
        EXPECT_EQ(c.scenePath, "palm-island");
        EXPECT_EQ(c.iconUrl, "course-icons/palm-island-" + n);
        EXPECT_EQ(c.flagObjectName, "FlagSet" + n);
        EXPECT_EQ(c.finishlineObjectName, "FinishLine" + n);
        EXPECT_EQ(c.HasLeaderboard(), i == 4) << "only the fifth course has a leaderboard";
    }
}

TEST_F(ShippedCatalogueTest, EveryCourseIsRaceableWithTheSameChallengeIdsAndRisingUnlocks) {
    // Carries the previous course's unlock amount through the loop, which makes the check depend
    // on document order.
    int lastUnlock = 0;
    for (const auto& course : courses) {
        const CourseData& c = *course;
        // Adds the course's name to failures inside this pass of the loop, which would otherwise
        // not tell which course was wrong.
        SCOPED_TRACE(c.name.value_or("?"));
        EXPECT_GT(c.maxTurns, 0);
        EXPECT_GT(c.carSetting.speed, 0.0f);
        // Stops the test if there is no camera, since the next lines read through the optional
        // value.
        ASSERT_TRUE(c.cameraSetting.has_value());
        // Strictly less: a camera area without width or height is refused.
        EXPECT_LT(c.cameraSetting->minX, c.cameraSetting->maxX);
        EXPECT_LT(c.cameraSetting->minY, c.cameraSetting->maxY);
        EXPECT_FALSE(c.flyoverPoints.empty());
        ASSERT_EQ(c.challenges.size(), 5u);
        for (size_t i = 0; i < c.challenges.size(); ++i) {
            EXPECT_EQ(c.challenges[i].GetId(), "challenge-" + std::to_string(i + 1));
            // A challenge without conditions would be cleared by any lap and give its trophy away.
            EXPECT_FALSE(c.challenges[i].GetClearConditions().empty());
        }
        if (c.NumberValue() <= 3) {
            EXPECT_EQ(c.unlockTrophyAmount, 0) << "the first three are open";
        }
        // Equal amounts are allowed, so the free courses at the start pass with 0 after 0; only a
        // drop from one course to the next fails.
        EXPECT_GE(c.unlockTrophyAmount, lastUnlock);
        lastUnlock = c.unlockTrophyAmount;
    }
    // Without this, a catalogue with everything unlocked would pass, and so would an empty one,
    // for which the loop checks nothing.
    EXPECT_GT(lastUnlock, 0);
}

}  // namespace
}  // namespace arc
