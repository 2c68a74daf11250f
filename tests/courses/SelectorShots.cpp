// Screenshots of the course selector in its states, for looking at (not a test; run by hand
// under Xvfb):  selector_shots OUT_FOLDER WIDTHxHEIGHT english|swedish
// The game runs with a save of its own in a scratch folder: 5 trophies won, 60 diamonds.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameSetup.h"
#include "courses/CourseSelectorHandler.h"
#include "courses/CourseStatisticHandler.h"
#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "platform/sdl/SdlBackend.h"
#include "player/SaveHandler.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "presentation/AssistantComponents.h"
#include "presentation/AssistantHandler.h"
#include "presentation/Language.h"

using namespace arc;

namespace {
// Steps are a fixed 1/60 s whatever the real speed, so 30 frames are half a second of game time.
void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.RunOneFrame(1.0f / 60.0f);
}
// The request comes first because the picture is taken by the frame that runs after it. The path
// is printed so that the caller can see which files were made.
void Shot(Engine& engine, const std::string& path) {
    engine.RequestScreenshot(path);
    Frames(engine, 1);
    std::printf("%s\n", path.c_str());
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: selector_shots OUT_FOLDER WIDTHxHEIGHT english|swedish\n");
        return 2;
    }
    const std::string out = argv[1];
    int width = 540, height = 960;
    std::sscanf(argv[2], "%dx%d", &width, &height);
    const std::string language = argv[3];
    const std::string scratch = "/tmp/selector-shots-" + std::to_string(::getpid());
    Storage::SetPersistentDataPath(scratch + "/data");
    Storage::SetConfigPath(scratch + "/config");
    Storage::MakeFolders(scratch + "/config");
    PlayerPrefs::Reload();
    PlayerPrefs::SetString(Language::PREF_LANGUAGE, language == "swedish" ? Language::LANG_SWEDISH : Language::LANG_ENGLISH);
    PlayerPrefs::Save();
    Resources::SetFolders(GameSetup::ResourceFolder(), GameSetup::AssetFolder());

    SdlOptions options;
    options.width = width;
    options.height = height;
    std::string error;
    auto backend = SdlBackend::Create(options, error);
    if (!backend) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    Engine engine(*backend);
    GameSetup::Install(engine);
    CommandLine cl;
    cl.scene = "UiLayoutTest";
    if (!GameSetup::Start(engine, cl, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Some progress: three challenges on course 1, two on course 2, 60 diamonds.
    SaveData& save = SaveHandler::Instance().GetSaveData();
    save.diamondsCount = 60;
    CourseStatisticHandler::Instance().GetStatisticsForCourse("Palm Island 1")->clearedChallenges = {"challenge-1", "challenge-2", "challenge-3"};
    CourseStatisticHandler::Instance().GetStatisticsForCourse("Palm Island 2")->clearedChallenges = {"challenge-1", "challenge-4"};
    engine.GetWorld().LoadSceneNow("CourseSelector", false);
    Frames(engine, 5);
    const std::string prefix = out + "/" + language + "-" + std::to_string(width) + "x" + std::to_string(height) + "-";
    Shot(engine, prefix + "1-list.png");

    CourseSelectorHandler* selector = CourseSelectorHandler::Instance();
    selector->OnCourseIconClicked("Palm Island 1");
    Frames(engine, 5);
    Shot(engine, prefix + "2-info-open.png");

    selector->OnSwipeLeft();  // from the first course round to the last, a locked one
    Frames(engine, 30);
    Shot(engine, prefix + "3-info-locked.png");

    save.ticketChallengeCount = 0;
    save.ticketChallengeFreeCount = 0;
    selector->OnSwipeLeft();  // course 4
    Frames(engine, 30);
    selector->OpenOutOfTicketsPopup();
    Frames(engine, 5);
    Shot(engine, prefix + "4-out-of-tickets.png");

    selector->OnCourseInfoClosed();
    Frames(engine, 3);
    selector->DisplayTutorial();
    Frames(engine, 3);
    Shot(engine, prefix + "5-help.png");
    // Its last page on a desktop: the keys.
    for (int page = 1; page < 5; ++page) selector->OnNextTutorialStepPressed();
    Frames(engine, 3);
    Shot(engine, prefix + "5-help-keys.png");

    // The list with each of the six assistants (with tickets again), then the chooser over it.
    save.ticketChallengeFreeCount = 5;
    for (size_t i = 0; i < AssistantHandler::CHARACTERS.size(); ++i) {
        AssistantHandler::Instance().ChangeAssistant(AssistantHandler::CHARACTERS[i].id);
        engine.GetWorld().LoadSceneNow("CourseSelector", false);
        Frames(engine, 5);
        Shot(engine, prefix + "6-assistant-" + std::to_string(i) + ".png");
    }
    if (GameObject* portrait = engine.GetWorld().Find("AssistantPortrait"))
        if (auto* controller = portrait->GetComponent<AssistantImageController>()) controller->OpenChooser();
    Frames(engine, 5);
    Shot(engine, prefix + "7-chooser.png");

    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}
