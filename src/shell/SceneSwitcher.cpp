#include "shell/SceneSwitcher.h"

#include <exception>

#include "courses/CourseHandler.h"
#include "platform/Log.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "presentation/AudioHandler.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {

// One object for the whole run, so the remembered return scene outlives the scenes themselves.
SceneSwitcher& SceneSwitcher::Instance() {
    static SceneSwitcher instance;
    return instance;
}

// Reads (and caches) the scene now, so that a missing or broken file is known before anything
// changes rather than after the current scene is gone.
bool SceneSwitcher::CanLoad(const std::string& sceneName) {
    if (!World::Exists()) {
        Debug::LogError("SceneSwitcher: no world to load " + sceneName + " into");
        return false;
    }
    try {
        World::Current().Library().LoadScene(sceneName);
        return true;
    } catch (const std::exception& e) {
        Debug::LogError("SceneSwitcher: cannot switch to " + sceneName + ": " + e.what());
        return false;
    }
}

bool SceneSwitcher::SwitchToCourse(const std::string& courseName) {
    const auto course = CourseHandler::Instance().GetCourseData(courseName);
    // A course that is known but has no scene path is refused just like an unknown name.
    if (!course || !course->scenePath) {
        Debug::LogError("SceneSwitcher: no course named " + courseName);
        return false;
    }
    // Both scenes are checked before the director is set. If only the course file were broken, a
    // later check would find the race scene already loaded without a track.
    if (!CanLoad(RACE_SCENE) || !CanLoad(*course->scenePath)) return false;
    RaceDirectorSwitcher::Instance().SetChallengeRace();
    return SwitchToRace(RACE_SCENE, *course->scenePath, RACE_MUSIC_FADE);
}

bool SceneSwitcher::SwitchToChampionshipCourse(const std::string& courseScenePath) {
    if (!CanLoad(CHAMPIONSHIP_RACE_SCENE) || !CanLoad(courseScenePath)) return false;
    RaceDirectorSwitcher::Instance().SetChampionshipRace();
    return SwitchToRace(CHAMPIONSHIP_RACE_SCENE, courseScenePath, RACE_MUSIC_FADE);
}

bool SceneSwitcher::SwitchToTutorial() {
    if (!CanLoad(TUTORIAL_RACE_SCENE) || !CanLoad(TUTORIAL_COURSE_SCENE)) return false;
    RaceDirectorSwitcher::Instance().SetTutorialRace();
    // The fade of 0 leaves the music to the caller; the main menu fades it out before calling.
    return SwitchToRace(TUTORIAL_RACE_SCENE, TUTORIAL_COURSE_SCENE, 0.0f);
}

// Both scenes have been read already; a music fade of 0 leaves the music alone.
bool SceneSwitcher::SwitchToRace(const char* raceScene, const std::string& courseScene, float musicFade) {
    if (musicFade > 0.0f) {
        if (AudioHandler* audio = AudioHandler::Instance()) audio->StopMusicAndFadeOut(musicFade);
    }
    // The race scene replaces what is loaded and the course is added to it. In the other order,
    // the race scene would replace the course.
    World::Current().LoadScene(raceScene);
    World::Current().LoadSceneAdditive(courseScene);
    return true;
}

bool SceneSwitcher::SwitchToMainMenu() { return SwitchToMenuScene(MAIN_MENU_SCENE); }

bool SceneSwitcher::SwitchToCourseSelector() { return SwitchToMenuScene(COURSE_SELECTOR_SCENE); }

bool SceneSwitcher::SwitchToChampionship() { return SwitchToMenuScene(CHAMPIONSHIP_SCENE); }

bool SceneSwitcher::SwitchToTitle() { return SwitchToScene(TITLE_SCENE); }

bool SceneSwitcher::SwitchToChampionshipStandings() { return SwitchToScene(CHAMPIONSHIP_STANDINGS_SCENE); }

bool SceneSwitcher::SwitchToSettings() { return SwitchToScene(SETTINGS_SCENE); }

bool SceneSwitcher::SwitchToDebug() { return SwitchToScene(DEBUG_SCENE); }

bool SceneSwitcher::SwitchToDebugRace() {
    if (!CanLoad(DEBUG_RACE_SCENE)) return false;
    RaceDirectorSwitcher::Instance().SetDebugRace();
    World::Current().LoadScene(DEBUG_RACE_SCENE);
    return true;
}

bool SceneSwitcher::SwitchToChampionshipSelection() {
    if (!CanLoad(CHAMPIONSHIP_SELECTION_SCENE)) return false;
    // The active scene is the first one loaded alone (scene 0 holds the survivors).
    World& world = World::Current();
    // Read before the load below replaces that scene. With the survivors' scene and "MainMenu"
    // loaded the count is 2 and "MainMenu" is remembered; with scene 0 alone the name stays empty,
    // which ReturnFromChampionshipSelection refuses.
    championshipBackScene = world.SceneCount() > 1 ? world.SceneAt(1).Name() : std::string();
    world.LoadScene(CHAMPIONSHIP_SELECTION_SCENE);
    return true;
}

bool SceneSwitcher::ReturnFromChampionshipSelection() {
    if (championshipBackScene.empty()) {
        Debug::LogError("SceneSwitcher: no scene to return to from the championship selection");
        return false;
    }
    // The name is kept after the return and changes only when the selection is entered again.
    return SwitchToScene(championshipBackScene);
}

// Differs from SwitchToScene only in asking for the menu music, and does so after the check, so a
// failed switch does not change what is playing.
bool SceneSwitcher::SwitchToMenuScene(const char* sceneName) {
    if (!CanLoad(sceneName)) return false;
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayMenuMusic();
    World::Current().LoadScene(sceneName);
    return true;
}

bool SceneSwitcher::SwitchToScene(const std::string& sceneName) {
    if (!CanLoad(sceneName)) return false;
    World::Current().LoadScene(sceneName);
    return true;
}

// Unlike SwitchToCourse, it also sets the current course, loads immediately and leaves the music
// alone. Exceptions from the loads become the error text; error is written only when the result is
// false.
bool StartCourseRace(const std::string& courseName, std::string& error) {
    try {
        CourseHandler& courses = CourseHandler::Instance();
        const auto course = courses.GetCourseData(courseName);
        if (!course || !course->scenePath) {
            error = "no course named '" + courseName + "'";
            return false;
        }
        // Set ahead of both loads, so the course name and the director are in place while the
        // scenes are being loaded.
        courses.currentCourse = courseName;
        RaceDirectorSwitcher::Instance().SetChallengeRace();
        World::Current().LoadSceneNow(SceneSwitcher::RACE_SCENE, false);
        World::Current().LoadSceneNow(*course->scenePath, true);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace arc
