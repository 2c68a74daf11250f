// Pictures of the main menu and the settings screen for looking at, in every state a player meets:
// the welcome tutorial's three steps, the daily reward, the plain menu, the review question, the
// store opened from a counter, the settings screen and its delete-data question.
//
//   menu_shots OUT_FOLDER [language-english|language-swedish] [WIDTHxHEIGHT]
// writes OUT_FOLDER/<state>-<language>-<width>x<height>.png.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "../ShotSession.h"
#include "GameSetup.h"
#include "courses/CourseStatisticHandler.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Button.h"
#include "player/SaveHandler.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "shell/MainMenuHandler.h"
#include "shell/SettingsHandler.h"

using namespace arc;

namespace {
// Takes the menu pictures by walking one engine through the scenes in a fixed order and saving a
// screenshot at each stop. The photographer loads scenes, presses buttons by object name and lets
// frames run, while main sets up the game and changes the save data between shots. The order
// matters, because each visit to the menu depends on what the earlier ones left in the record: the
// welcome tutorial has to be answered before the daily reward appears, and the reward collected
// before the plain menu does.
class Photographer {
public:
    Photographer(Engine& engine, std::string out, std::string suffix)
        : engine(engine), out(std::move(out)), suffix(std::move(suffix)) {}
    // The frames run first so that the screen can settle, and one more follows the request so that
    // it can be served. The suffix already carries the file extension.
    void Shoot(const std::string& state, int frames = 20) {
        engine.Run(frames);
        const std::string path = out + "/" + state + suffix;
        engine.RequestScreenshot(path);
        engine.Run(1);
        std::printf("%s\n", path.c_str());
    }
    void Load(const char* scene) {
        engine.GetWorld().LoadSceneNow(scene, false);
        engine.Run(1);
    }
    // A missing object or button is passed over silently, so a renamed button shows up as a
    // picture of the wrong state and not as an error.
    void Press(const char* objectName) {
        GameObject* object = engine.GetWorld().Find(objectName);
        if (Button* button = object ? object->GetComponent<Button>() : nullptr) button->Press();
        engine.Run(1);
    }

private:
    Engine& engine;
    std::string out;
    std::string suffix;
};
}  // namespace

int main(int argc, char** argv) {
    test::ShotSession session;
    if (!test::OpenShotSession("menu_shots", argc, argv, session)) return 2;
    // The engine uses the session's backend, so the session is declared first and is destroyed
    // after it.
    Engine engine(*session.backend);
    GameSetup::Install(engine);
    Language::Instance().LoadLanguage();
    EnsureAudioHandler();
    SaveHandler::Instance().InitLoad();

    Photographer camera(engine, session.out, session.Suffix());
    camera.Load("MainMenu");
    camera.Shoot("menu-welcome-1");
    camera.Press("NextButton");
    camera.Shoot("menu-welcome-2");
    camera.Press("NextButton");
    camera.Shoot("menu-welcome-3");
    camera.Press("NoButton");
    camera.Load("MainMenu");
    // The daily reward opens after a delay of 0.6 s, so this shot runs 80 frames instead of the
    // usual 20.
    camera.Shoot("menu-daily-reward", 80);
    camera.Load("MainMenu");
    camera.Shoot("menu");

    SaveData& data = SaveHandler::Instance().GetSaveData();
    // Two earlier dates plus the reward just collected make 3, and the 25 challenges below supply
    // the trophies, which together meet the review rule. Inserting at the front keeps today's date
    // last.
    data.rewardGivenDates.insert(data.rewardGivenDates.begin(), {260101, 260102});
    auto course = CourseStatisticHandler::Instance().GetAllCourseStatistics().begin()->second;
    for (int i = 0; i < 25; ++i) course->clearedChallenges.push_back("challenge-" + std::to_string(i));
    camera.Load("MainMenu");
    camera.Shoot("menu-review");
    camera.Press("NoButton");
    // Several counters have a button of this name, so Press, which searches the whole world, could
    // hit the wrong one.
    engine.GetWorld().Find("BlueTicketCounter")->FindInSubtree("PlusButton")->GetComponent<Button>()->Press();
    camera.Shoot("menu-store");

    camera.Load("Settings");
    camera.Shoot("settings");
    // The handler is called directly to bring up the question, which is photographed but not
    // answered.
    SettingsHandler::Instance()->OnDeleteDataClicked();
    camera.Shoot("settings-delete");
    std::filesystem::remove_all(session.scratch);
    return 0;
}
