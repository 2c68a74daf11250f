#include "shell/SceneSwitcher.h"

#include <exception>

#include "courses/CourseHandler.h"
#include "platform/Log.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "presentation/AudioHandler.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {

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
    if (!course || !course->scenePath) {
        Debug::LogError("SceneSwitcher: no course named " + courseName);
        return false;
    }
    if (!CanLoad(RACE_SCENE) || !CanLoad(*course->scenePath)) return false;
    if (AudioHandler* audio = AudioHandler::Instance()) audio->StopMusicAndFadeOut(RACE_MUSIC_FADE);
    RaceDirectorSwitcher::Instance().SetChallengeRace();
    World::Current().LoadScene(RACE_SCENE);
    World::Current().LoadSceneAdditive(*course->scenePath);
    return true;
}

bool SceneSwitcher::SwitchToMainMenu() { return SwitchToMenuScene(MAIN_MENU_SCENE); }

bool SceneSwitcher::SwitchToCourseSelector() { return SwitchToMenuScene(COURSE_SELECTOR_SCENE); }

bool SceneSwitcher::SwitchToMenuScene(const char* sceneName) {
    if (!CanLoad(sceneName)) return false;
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayMenuMusic();
    World::Current().LoadScene(sceneName);
    return true;
}

bool StartCourseRace(const std::string& courseName, std::string& error) {
    try {
        CourseHandler& courses = CourseHandler::Instance();
        const auto course = courses.GetCourseData(courseName);
        if (!course || !course->scenePath) {
            error = "no course named '" + courseName + "'";
            return false;
        }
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
