#pragma once
// Every screen change of the game goes through here: scenes are loaded by name, race scenes get
// their race type set first (so the race scene's objects find it), and the music changes.
//
//   SceneSwitcher::Instance().SwitchToCourse("Palm Island 1");
//
// A race is the race scene with the course's own scene added on top of it. Loads happen at the
// end of the current frame (World::LoadScene). A scene that cannot be read (no file, bad data) is
// not switched to: the error is logged and the current scene stays, music and race type
// unchanged. The callers play their own button sounds.
#include <string>

namespace arc {

class SceneSwitcher {
public:
    static constexpr const char* TITLE_SCENE = "Title";
    static constexpr const char* MAIN_MENU_SCENE = "MainMenu";
    static constexpr const char* COURSE_SELECTOR_SCENE = "CourseSelector";
    static constexpr const char* CHAMPIONSHIP_SCENE = "Championship";
    static constexpr const char* CHAMPIONSHIP_STANDINGS_SCENE = "ChampionshipStandings";
    static constexpr const char* CHAMPIONSHIP_SELECTION_SCENE = "ChampionshipSelection";
    static constexpr const char* SETTINGS_SCENE = "Settings";
    static constexpr const char* DEBUG_SCENE = "UiLayoutTest";
    static constexpr const char* DEBUG_RACE_SCENE = "DebugRace";
    static constexpr const char* RACE_SCENE = "Race";
    static constexpr const char* CHAMPIONSHIP_RACE_SCENE = "ChampionshipRace";
    static constexpr const char* TUTORIAL_RACE_SCENE = "TutorialRace";
    static constexpr const char* TUTORIAL_COURSE_SCENE = "tutorial";
    static constexpr float RACE_MUSIC_FADE = 0.5f;

    // Made on first access; lives for the run.
    static SceneSwitcher& Instance();

    // "Race", then the scene of the catalogue course of that name on top; the race type becomes
    // Challenge and the music fades out. The current course (CourseHandler) is the chooser's
    // business, not changed here. False (and logged) for an unknown course or an unreadable scene.
    bool SwitchToCourse(const std::string& courseName);
    // "ChampionshipRace" with that course scene on top; race type Championship, music fades out.
    bool SwitchToChampionshipCourse(const std::string& courseScenePath);
    // "TutorialRace" with "tutorial" on top; race type Tutorial (the music is the caller's).
    bool SwitchToTutorial();

    // Menu music, then the scene.
    bool SwitchToMainMenu();
    bool SwitchToCourseSelector();
    bool SwitchToChampionship();

    // The scene alone, music unchanged.
    bool SwitchToTitle();
    bool SwitchToChampionshipStandings();
    bool SwitchToSettings();
    bool SwitchToDebug();
    // The debug race (race type Debug, set by its director); the course is chosen there.
    bool SwitchToDebugRace();
    // Remembers the scene it is opened from (championshipBackScene) for the way back.
    bool SwitchToChampionshipSelection();
    bool ReturnFromChampionshipSelection();

    // Remembers the scene from which the championship selection screen was opened.
    std::string championshipBackScene;

private:
    SceneSwitcher() = default;
    static bool CanLoad(const std::string& sceneName);
    bool SwitchToMenuScene(const char* sceneName);
    bool SwitchToScene(const std::string& sceneName);
    bool SwitchToRace(const char* raceScene, const std::string& courseScene, float musicFade);
};

// Start-up straight into a challenge race ("--course NAME"): makes the course current, sets the
// race type and loads the race scene with the course's scene on top at once. False with the
// reason when there is no such course or a scene cannot be read.
bool StartCourseRace(const std::string& courseName, std::string& error);

}  // namespace arc
