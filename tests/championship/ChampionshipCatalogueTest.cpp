// The championship catalogue: how a document is read (orders, repeats, skipped elements, bad
// data), the rules on its entries, and the catalogue the game ships.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "championship/ChampionshipDataParser.h"
#include "courses/CourseXmlParser.h"
#include "courses/GameServiceIds.h"
#include "platform/Resources.h"
#include "platform/XmlReader.h"

namespace arc {
namespace {

using Catalogue = std::vector<std::shared_ptr<const ChampionshipData>>;

Catalogue Parse(const std::string& inside) { return ChampionshipDataParser::ParseChampionshipXml("<root>" + inside + "</root>"); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ChampionshipCatalogueReading, ReadsEveryElementInAnyOrderAndSkipsTheRest) {
    const Catalogue list = Parse(R"(
      <driver name="Stray" rank="9" variation="0.5"/>
      <championship id="1">
        <courseList>
          <course id="c1">
            <rankTimesQual times="30.5|31|32.25"/><unknown><x/></unknown><number>1</number><name>COURSE_MARSH</name>
            <scenePath>marsh</scenePath><iconUrl>course-icons/marsh-1</iconUrl><maxTurnsQual>7</maxTurnsQual>
            <maxTurnsFinal>12</maxTurnsFinal><rankTimesQual times="29.75"/><rankTimesFinal times="60|61.5"/>
            <car startX="1.5" startY="-2" startRotation="90"/>
            <cameraSetting startX="1" startY="2" minX="-3" minY="-4" maxX="5" maxY="6"/>
            <flyoverPoints><point x="1" y="2"/><point x="-3.5" y="4"/></flyoverPoints>
            <gameObjects finishline="FinishLine1" midwayPoint="MidwayPoint1"/>
          </course>
          <course id="c2"><number>2</number><car speed="6.5" startX="0" startY="0" startRotation="0"/></course>
        </courseList>
        <rewards rank="30|20|10|5"/>
        <driverList><driver name="DRIVER_A" rank="2" variation="0.05"/><driver name="DRIVER_B" rank="1" variation="0.025"/></driverList>
        <name>CHAMPIONSHIP_KV6_SERIES</name><lapsQualification>2</lapsQualification><lapsFinal>3</lapsFinal>
        <leaderboardId>board</leaderboardId>
        <prizeMoney rank="500|300" cleanRace="50" unusedTurns="25"/>
      </championship>
      <championship id="2"/>)");
    ASSERT_EQ(list.size(), 2u) << "two championship elements, a driver outside any list ignored";
    const ChampionshipData& c = *list[0];
    EXPECT_EQ(c.GetId(), "1");
    EXPECT_EQ(list[1]->GetId(), "2");
    EXPECT_EQ(c.championshipName, "CHAMPIONSHIP_KV6_SERIES");
    EXPECT_EQ(c.GetNumberOfLapsQual(), 2);
    EXPECT_EQ(c.GetNumberOfLapsFinal(), 3);
    EXPECT_EQ(c.GetLeaderboardId(), "board");
    EXPECT_EQ(c.GetRankPrizeMoney(1), 500);
    EXPECT_EQ(c.GetRankPrizeMoney(2), 300);
    EXPECT_EQ(c.GetRankPrizeMoney(3), 0) << "a position without a prize earns none";
    EXPECT_EQ(c.GetCleanRacePrizeMoney(), 50);
    EXPECT_EQ(c.GetUnusedTurnsPrizeMoney(), 25);
    EXPECT_EQ(c.GetRankRewards(1), 30);
    EXPECT_EQ(c.GetRankRewards(3), 10);
    EXPECT_EQ(c.GetRankRewards(4), 0) << "only the podium earns diamonds, whatever the document lists";
    EXPECT_EQ(c.GetRankRewards(0), 0);
    ASSERT_EQ(c.GetDrivers().size(), 2u);
    EXPECT_EQ(c.GetDrivers()[0].GetIdName(), "DRIVER_A");
    EXPECT_EQ(c.GetDriverByIdName("DRIVER_B")->GetRank(), 1);
    EXPECT_FLOAT_EQ(c.GetDriverByIdName("DRIVER_B")->GetVariation(), 0.025f);
    EXPECT_EQ(c.GetDriverByIdName("Stray"), nullptr);
    ASSERT_EQ(c.GetNumberOfCourses(), 2);
    const ChampionshipCourseData& course = *c.GetCourseDataByNumber(1);
    EXPECT_EQ(course.id, "c1");
    EXPECT_EQ(course.name, "COURSE_MARSH");
    EXPECT_EQ(course.scenePath, "marsh");
    EXPECT_EQ(course.iconUrl, "course-icons/marsh-1");
    EXPECT_EQ(course.maxTurnsQual, 7);
    EXPECT_EQ(course.maxTurnsFinal, 12);
    const std::map<int, float> qual{{1, 29.75f}, {2, 31.0f}, {3, 32.25f}};
    EXPECT_EQ(course.idealDriverTimesQual, qual) << "30.5, 31, 32.25 under keys 1 to 3; the second element overwrites key 1";
    EXPECT_EQ(course.idealDriverTimesFinal, (std::map<int, float>{{1, 60.0f}, {2, 61.5f}}));
    EXPECT_EQ(course.carSetting.speed, 0.0f) << "no speed: the car keeps its own";
    EXPECT_EQ(course.carSetting.startX, 1.5f);
    EXPECT_EQ(course.carSetting.startRotation, 90.0f);
    ASSERT_TRUE(course.cameraSetting.has_value());
    EXPECT_EQ(course.cameraSetting->maxY, 6.0f);
    ASSERT_EQ(course.flyoverPoints.size(), 2u);
    EXPECT_EQ(course.flyoverPoints[1].x, -3.5f);
    EXPECT_EQ(course.flyoverPoints[1].z, -10.0f);
    EXPECT_EQ(course.finishlineObjectName, "FinishLine1");
    EXPECT_EQ(course.midwayPointObjectName, "MidwayPoint1");
    EXPECT_EQ(c.GetCourseDataByNumber(2)->carSetting.speed, 6.5f);
    EXPECT_FALSE(c.GetCourseDataByNumber(2)->cameraSetting.has_value());
    EXPECT_EQ(c.GetCourseDataByNumber(3), nullptr);
    EXPECT_EQ(list[1]->GetNumberOfCourses(), 0) << "an empty championship keeps its defaults";
    EXPECT_EQ(list[1]->GetNumberOfLapsQual(), 0);
}

TEST(ChampionshipCatalogueReading, EventPositionsEarnTheFixedPoints) {
    const struct {
        int position, points;
    } cases[] = {{-3, 0}, {0, 0}, {1, 10}, {2, 8}, {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {8, 1}, {9, 0}};
    for (const auto& c : cases) EXPECT_EQ(ChampionshipData::GetChampionshipPoints(c.position), c.points) << c.position;
}

TEST(ChampionshipCatalogueReading, BadDataFailsTheWholeLoadNamingTheLine) {
    const struct {
        const char* what;
        const char* document;
    } cases[] = {
        {"a lap count that is not a number", "<championship id='1'>\n<lapsFinal>two</lapsFinal></championship>"},
        {"a bad prize", "<championship id='1'>\n<prizeMoney rank='5|x' cleanRace='1' unusedTurns='1'/></championship>"},
        {"a prize without cleanRace", "<championship id='1'>\n<prizeMoney rank='5' unusedTurns='1'/></championship>"},
        {"a driver without a rank", "<championship id='1'>\n<driverList><driver name='A' variation='0.1'/></driverList></championship>"},
        {"a bad time", "<championship id='1'>\n<courseList><course><rankTimesQual times='30|3O'/></course></courseList></championship>"},
        {"an empty bar list entry", "<championship id='1'>\n<courseList><course><rankTimesFinal times='30||31'/></course></courseList></championship>"},
        {"a car without startY", "<championship id='1'>\n<courseList><course><car startX='1' startRotation='0'/></course></courseList></championship>"},
        {"a car with a bad speed", "<championship id='1'>\n<courseList><course><car speed='fast' startX='1' startY='1' startRotation='0'/></course></courseList></championship>"},
        {"a broken document", "<championship id='1'>\n<name>x</championship>"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.document);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const CatalogueError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("championship.xml:2", 0), 0u) << c.what << ": " << e.what();
        }
    }
}

// --- the catalogue the game ships ---

class ShippedChampionships : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetFolders(std::string(ARC_RESOURCE_DIR), "");
        catalogue = ChampionshipDataParser::ParseChampionshipXml(ReadFile(std::string(ARC_RESOURCE_DIR) + "/championship.xml"));
        english = ReadFile(std::string(ARC_RESOURCE_DIR) + "/language-english.xml");
        swedish = ReadFile(std::string(ARC_RESOURCE_DIR) + "/language-swedish.xml");
    }
    static bool HasPhrase(const std::string& file, const std::string& key) {
        return file.find("<phrase id=\"" + key + "\">") != std::string::npos;
    }
    Catalogue catalogue;
    std::string english, swedish;
};

TEST_F(ShippedChampionships, HoldsChampionshipsOneAndTwoOfSevenDriversEach) {
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue[0]->GetId(), "1");
    EXPECT_EQ(catalogue[1]->GetId(), "2");
    const GameServiceIds& ids = GameServiceIds::InstallFrom(ReadFile(std::string(ARC_RESOURCE_DIR) + "/game-services.xml"));
    EXPECT_EQ(catalogue[0]->GetLeaderboardId(), ids.leaderboard_kv6_series_championship);
    EXPECT_EQ(catalogue[1]->GetLeaderboardId(), ids.leaderboard_kv8_series_championship);
    std::set<std::string> driverIds;
    for (const auto& c : catalogue) {
        SCOPED_TRACE("championship " + c->GetId());
        EXPECT_EQ(c->GetDrivers().size(), 7u);
        EXPECT_TRUE(HasPhrase(english, c->championshipName) && HasPhrase(swedish, c->championshipName));
        EXPECT_GE(c->GetNumberOfLapsQual(), 1);
        EXPECT_GE(c->GetNumberOfLapsFinal(), c->GetNumberOfLapsQual());
        for (const DriverData& d : c->GetDrivers()) {
            EXPECT_TRUE(driverIds.insert(d.GetIdName()).second) << d.GetIdName() << " is in two championships";
            EXPECT_TRUE(HasPhrase(english, d.GetIdName()) && HasPhrase(swedish, d.GetIdName())) << d.GetIdName();
            EXPECT_GT(d.GetVariation(), 0.0f);
            EXPECT_LT(d.GetVariation(), 0.2f);
        }
    }
    GameServiceIds::Reset();
}

TEST_F(ShippedChampionships, MeetsEveryRuleTheProgressModelRelies) {
    for (const auto& c : catalogue) {
        SCOPED_TRACE("championship " + c->GetId());
        const size_t drivers = c->GetDrivers().size();
        for (int position = 1; position <= static_cast<int>(drivers) + 1; ++position)
            EXPECT_GT(c->GetRankPrizeMoney(position), 0) << "no prize for position " << position;
        for (int rank = 1; rank <= 3; ++rank) EXPECT_GT(c->GetRankRewards(rank), 0) << rank;
        ASSERT_GE(c->GetNumberOfCourses(), 4);
        for (int number = 1; number <= c->GetNumberOfCourses(); ++number) {
            const ChampionshipCourseData* course = c->GetCourseDataByNumber(number);
            ASSERT_NE(course, nullptr) << "event numbers run from 1 without gaps: " << number;
            SCOPED_TRACE(course->id);
            for (const DriverData& d : c->GetDrivers()) EXPECT_EQ(course->idealDriverTimesQual.count(d.GetRank()), 1u) << d.GetRank();
            for (int order = 1; order <= static_cast<int>(drivers); ++order) EXPECT_EQ(course->idealDriverTimesFinal.count(order), 1u);
            float last = 0.0f;
            for (const auto& [rank, time] : course->idealDriverTimesQual) {
                EXPECT_GT(time, last) << "stronger drivers are faster: rank " << rank;
                last = time;
            }
            EXPECT_GT(course->maxTurnsQual, 0);
            EXPECT_GE(course->maxTurnsFinal, course->maxTurnsQual);
            EXPECT_TRUE(HasPhrase(english, course->name) && HasPhrase(swedish, course->name)) << course->name;
            EXPECT_TRUE(course->cameraSetting.has_value());
            EXPECT_FALSE(course->flyoverPoints.empty());
            EXPECT_GT(course->carSetting.speed, 0.0f);
            // The course scene holds the finish line and midway gate the event keeps.
            const std::string scene = ReadFile(std::string(ARC_RESOURCE_DIR) + "/scenes/" + course->scenePath + ".xml");
            ASSERT_FALSE(scene.empty()) << course->scenePath;
            EXPECT_NE(scene.find("name=\"" + course->finishlineObjectName + "\""), std::string::npos) << course->finishlineObjectName;
            EXPECT_NE(scene.find("name=\"" + course->midwayPointObjectName + "\""), std::string::npos) << course->midwayPointObjectName;
            EXPECT_FALSE(course->midwayPointObjectName.empty());
        }
    }
}

TEST_F(ShippedChampionships, TheFirstRunsOnEasierScenesThanTheSecond) {
    // The scenes' order in the challenge catalogue is their order of difficulty.
    const auto courses = CourseXmlParser::ParseCourseXml(ReadFile(std::string(ARC_RESOURCE_DIR) + "/courses.xml"));
    auto firstNumberOf = [&](const std::string& scene) {
        for (const auto& course : courses)
            if (course->scenePath == scene) return course->NumberValue();
        return 0;
    };
    int hardestOfFirst = 0, easiestOfSecond = 1000;
    std::set<std::string> scenes[2];
    for (int i = 0; i < 2; ++i)
        for (const auto& course : catalogue[i]->GetCourses()) {
            const int n = firstNumberOf(course.scenePath);
            ASSERT_GT(n, 0) << course.scenePath;
            if (i == 0) hardestOfFirst = std::max(hardestOfFirst, n);
            else easiestOfSecond = std::min(easiestOfSecond, n);
            EXPECT_TRUE(scenes[i].insert(course.scenePath).second) << "one event per scene: " << course.scenePath;
        }
    EXPECT_LT(hardestOfFirst, easiestOfSecond);
}

}  // namespace
}  // namespace arc
