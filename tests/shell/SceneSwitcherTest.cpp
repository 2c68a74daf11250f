// The scene table of the switcher: which scenes load, alone or on top, with which race type,
// and the way back from the championship selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/TestWorld.h"
#include "platform/SceneLibrary.h"
#include "race/RaceDirectorSwitcher.h"
#include "shell/SceneSwitcher.h"

namespace arc {
namespace {

using RaceType = RaceDirectorSwitcher::RaceType;

// Checks the scene switcher against a library of empty scenes, so that only names, load order and
// race type count. A test calls an operation, lets LoadedScenes() run the frame in which the load
// takes place, and compares the exact list of scenes, which also shows that the former ones are
// gone. The engine is new for each test, but the switcher and the race director are singletons
// that carry their state from one test to the next.
class SceneSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Title", "MainMenu", "CourseSelector", "Championship", "ChampionshipStandings",
                                 "ChampionshipSelection", "Settings", "UiLayoutTest", "ChampionshipRace",
                                 "TutorialRace", "tutorial", "boulder-bowl"}) {
            engine.world().Library().AddDocument(name, std::string("<scene name=\"") + name + "\"/>");
        }
        // The switcher outlives the test, so a back scene remembered by an earlier one is cleared
        // here.
        SceneSwitcher::Instance().championshipBackScene.clear();
    }

    // The count starts at 1 to leave out the engine's first scene, which stays loaded through the
    // switches. Some tests call this just for its frame and ignore the result.
    std::vector<std::string> LoadedScenes() {
        engine.Frame();  // loads happen at the end of the frame
        std::vector<std::string> names;
        for (size_t i = 1; i < engine.world().SceneCount(); ++i) names.push_back(engine.world().SceneAt(i).Name());
        return names;
    }

    test::TestEngine engine;
    SceneSwitcher& switcher = SceneSwitcher::Instance();
};

TEST_F(SceneSwitcherTest, EachScreenLoadsItsSceneAlone) {
    struct Case {
        bool (SceneSwitcher::*operation)();
        const char* scene;
    };
    const Case cases[] = {
        {&SceneSwitcher::SwitchToTitle, "Title"},
        {&SceneSwitcher::SwitchToMainMenu, "MainMenu"},
        {&SceneSwitcher::SwitchToCourseSelector, "CourseSelector"},
        {&SceneSwitcher::SwitchToChampionship, "Championship"},
        {&SceneSwitcher::SwitchToChampionshipStandings, "ChampionshipStandings"},
        {&SceneSwitcher::SwitchToSettings, "Settings"},
        {&SceneSwitcher::SwitchToDebug, "UiLayoutTest"},
    };
    // All cases run on the same engine, so from the second one on there is a previous scene that
    // has to disappear.
    for (const Case& c : cases) {
        ASSERT_TRUE((switcher.*c.operation)()) << c.scene;
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{c.scene});
    }
}

TEST_F(SceneSwitcherTest, RacesLoadTheCourseOnTopWithTheirRaceType) {
    ASSERT_TRUE(switcher.SwitchToChampionshipCourse("boulder-bowl"));
    // The order is part of the check: the race scene comes first and the course lies on top of it.
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"ChampionshipRace", "boulder-bowl"}));
    EXPECT_EQ(RaceDirectorSwitcher::Instance().CurrentRaceType(), RaceType::Championship);

    ASSERT_TRUE(switcher.SwitchToTutorial());
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"TutorialRace", "tutorial"}));
    EXPECT_EQ(RaceDirectorSwitcher::Instance().CurrentRaceType(), RaceType::Tutorial);
}

TEST_F(SceneSwitcherTest, AMissingSceneChangesNothing) {
    ASSERT_TRUE(switcher.SwitchToSettings());
    LoadedScenes();
    // Challenge differs from the championship type that the failing call would set, so a type
    // changed before the scene check would be noticed.
    RaceDirectorSwitcher::Instance().SetChallengeRace();
    EXPECT_FALSE(switcher.SwitchToChampionshipCourse("no-such-course"));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Settings"});
    EXPECT_EQ(RaceDirectorSwitcher::Instance().CurrentRaceType(), RaceType::Challenge);
}

TEST_F(SceneSwitcherTest, TheChampionshipSelectionReturnsToWhereItWasOpened) {
    for (const char* from : {"Championship", "MainMenu"}) {
        engine.world().LoadScene(from);
        // The load has to finish before the switch below, because the switcher remembers the scene
        // that is current at that moment.
        LoadedScenes();
        ASSERT_TRUE(switcher.SwitchToChampionshipSelection());
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"ChampionshipSelection"});
        // Two different starting scenes show that the way back is recorded on opening and is not a
        // fixed target.
        EXPECT_EQ(switcher.championshipBackScene, from);
        ASSERT_TRUE(switcher.ReturnFromChampionshipSelection());
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{from});
    }
}

}  // namespace
}  // namespace arc
