#include "GameSetup.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdlib.h>
#include <iostream>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/services/GameServices.h"
#if ARC_HAVE_ONLINE_SERVICES
#include "platform/services/OnlineGameServices.h"
#endif
#include "presentation/GameSettings.h"
#include "championship/ChampionshipComponents.h"
#include "championship/ChampionshipHeatReplay.h"
#include "courses/GameServiceIds.h"
#include "player/AdComponents.h"
#include "player/CounterComponents.h"
#include "player/SaveHandler.h"
#include "player/ServiceScreens.h"
#include "player/StoreComponents.h"
#include "player/BackgroundServiceHandler.h"
#include "player/save/SaveFile.h"
#include "platform/Resources.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/ToolHeap.h"
#include "platform/Storage.h"
#include "platform/XmlReader.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/UiSystem.h"
#include "courses/CourseHandler.h"
#include "player/LeaderboardScreen.h"
#include "presentation/AudioHandler.h"
#include "race/RaceCameraComponents.h"
#include "race/RaceCarComponents.h"
#include "race/RaceDirectorComponents.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/RaceDisplayComponents.h"
#include "race/RaceHeadless.h"
#include "race/RaceReplayPlayer.h"
#include "shell/SceneSwitcher.h"
// main menu and settings screens
#include "shell/ShellComponents.h"
// start-up screens: splash, title
#include "shell/DebugMode.h"
#include "shell/LogoHandler.h"
#include "shell/TitleComponents.h"
#include "presentation/Language.h"
#include "presentation/PresentationComponents.h"
// course selector
#include "courses/CourseSelectorComponents.h"
// championship screens
#include "championship/ChampionshipScreenComponents.h"

#ifndef ARC_RESOURCE_DIR
#define ARC_RESOURCE_DIR "resources"
#endif
#ifndef ARC_ASSET_DIR
#define ARC_ASSET_DIR "data"
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARC_HAS_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ARC_HAS_ADDRESS_SANITIZER
#define ARC_HAS_ADDRESS_SANITIZER 0
#endif

namespace arc::GameSetup {

std::string ExecutableFolder() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return ".";
    path[n] = 0;
    std::string s(path);
    return s.substr(0, s.rfind('/'));
}

namespace {
// An installed game keeps its data beside the executable; a build tree uses the source folder.
std::string FirstExisting(const std::string& besideExe, const char* builtIn) {
    return Storage::Exists(besideExe) ? besideExe : builtIn;
}
}  // namespace

std::string ResourceFolder() { return FirstExisting(ExecutableFolder() + "/resources", ARC_RESOURCE_DIR); }
std::string AssetFolder() { return FirstExisting(ExecutableFolder() + "/data", ARC_ASSET_DIR); }

void UseGameFolders() {
    Resources::SetFolders(ResourceFolder(), AssetFolder());
    XmlReader::UsePack(AssetFolder() + "/xml.pack");
}

void RegisterComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterPresentationComponents();
    ComponentRegistry::Instance().Register<BackgroundServiceHandler>("BackgroundServiceHandler");
    RegisterRaceCarComponents();
    RegisterRaceCameraComponents();
    RegisterRaceDisplayComponents();
    RegisterRaceDirectorComponents();
    // the championship race
    RegisterChampionshipComponents();
    RegisterAdComponents();
    RegisterCounterComponents();
    RegisterStoreComponents();
    // main menu and settings screens
    RegisterShellComponents();
    // course selector
    RegisterCourseSelectorComponents();
    // championship screens
    RegisterChampionshipScreenComponents();
    // start-up screens: splash, title
    RegisterTitleComponents();
}

void ChooseGameServices(const CommandLine& cl) {
    std::string server = cl.server;
    if (server.empty()) server = PlayerPrefs::GetString("onlineServer");
    if (server.empty()) server = GameSettings::Get("onlineServer");
    if (server.empty()) return;
#if ARC_HAVE_ONLINE_SERVICES
    OnlineGameServices::Options options;
    options.serverUrl = server;
    GameServices::SetInstance(std::make_shared<OnlineGameServices>(options));
    Debug::Log("Game services: online at " + server);
#else
    Debug::LogWarning("Game services: this build has no online services; staying local");
#endif
}

void Install(Engine& engine) {
    RegisterComponents();
    // A course's leaderboard is titled with the course, in the player's language.
    LeaderboardScreen::SetBoardTitler([](const std::string& boardId) -> std::string {
        for (const auto& course : CourseHandler::Instance().GetAllCourseData())
            if (course && !boardId.empty() && course->leaderboardId == boardId)
                return "#" + course->number.value_or("") + " " + course->GetTranslatedCourseName() + " " +
                       course->GetCourseSubIndex();
        return {};
    });
    InstallUi(engine);
    InstallGameServicePump(engine);
    InstallAdServices(engine);
    InstallStore(engine);
    // Our own achievement and leaderboard screens open when the game asks the services for them.
    ServiceScreens::Install(GameServices::Instance(), ServiceScreens::IdsOf<GameServiceIds>());
}

bool Start(Engine& engine, const CommandLine& cl, std::string& error) {
    // start-up screens: the app opens on the splash, which leads to the title
    const std::string first = cl.scene.empty() ? LogoHandler::SCENE : cl.scene;
    DebugMode::SetFromCommandLine(cl.debug);
    // The settings show the sound off while the whole run is silenced.
    AudioHandler::SetRunMuted(cl.mute);
    try {
        // The player's language, before any screen reads a text.
        Language::Instance().LoadLanguage();
        // The one sound player and the ticket returns, alive across every scene from here on.
        EnsureAudioHandler();
        BackgroundServiceHandler& ticketReturns = EnsureBackgroundServiceHandler();
        // The title screen reads the player's record (after its sign-in). A start that skips it
        // (a race or another screen straight from the command line) reads it here, before
        // anything can change and save it, so that no screen ever saves over an unread file.
        const bool titleReads = cl.course.empty() && (first == LogoHandler::SCENE || first == SceneSwitcher::TITLE_SCENE);
        if (!titleReads) {
            SaveHandler::Instance().InitLoad();
            ticketReturns.StartBackgroundServices();  // the title starts them once it has read
        }
        if (!cl.course.empty()) return StartCourseRace(cl.course, error);
        // The tutorial race is its scene with the tutorial course on top, as the scene switch loads it.
        const bool tutorial = first == SceneSwitcher::TUTORIAL_RACE_SCENE;
        if (tutorial) RaceDirectorSwitcher::Instance().SetTutorialRace();
        engine.GetWorld().LoadSceneNow(first, false);
        if (tutorial) engine.GetWorld().LoadSceneNow(SceneSwitcher::TUTORIAL_COURSE_SCENE, true);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

namespace {
// "save print|check|default FILE": reading, checking or writing a save file for support.
int RunSaveTool(const CommandLine& cl) {
    if (cl.command.size() != 3) {
        std::fprintf(stderr, "arcrally: usage: arcrally save print|check|default FILE\n");
        return 2;
    }
    const std::string& verb = cl.command[1];
    const std::string& file = cl.command[2];
    std::string error;
    if (verb == "print") error = SaveFilePrint(file, std::cout);
    else if (verb == "check") error = SaveFileCheck(file);
    else if (verb == "default") error = SaveFileWriteDefault(file);
    else {
        std::fprintf(stderr, "arcrally: unknown save command '%s'\n", verb.c_str());
        return 2;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "arcrally: %s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    if (verb == "check") std::printf("%s: a good save file\n", file.c_str());
    return 0;
}
}  // namespace

// "replay FILE...": recorded races played headless, one after the other in this process, each on a
// scratch record of its own. Whatever --data-dir or --config-dir say, it reads no player's save
// or preferences and writes nothing outside its scratch folder (removed at exit).
int RunReplay(const CommandLine& cl) {
    if (cl.command.size() < 2) {
        std::fprintf(stderr, "arcrally: usage: arcrally replay FILE...\n");
        return 2;
    }
    UseGameFolders();
    RegisterComponents();
    // A replay shows no text: no phrase file is read. Its races write nothing: they need no
    // folders beyond the process's scratch folder.
    Language::UseNoPhrases();
    HeadlessRace::UseProcessFolders();
    // One headless backend for every race of the run: the images' sizes and parsed scenes are
    // read once for all of them.
    HeadlessBackend backend;
    int code = 0;
    for (size_t i = 1; i < cl.command.size(); ++i) {
        const std::string& file = cl.command[i];
        int played = 2;
#if !ARC_HAS_ADDRESS_SANITIZER && !defined(__SANITIZE_ADDRESS__)
        // The process ends after the last race (RunTool): its objects go with it.
        if (i + 1 == cl.command.size()) HeadlessRace::LeaveNextRaceToExit();
#endif
        try {
            // A championship heat names its heat; any other replay is a challenge race.
            const RaceReplay replay = RaceReplay::Load(file);
            played = replay.heat ? RunHeatReplayTool(replay, backend) : RunReplayTool(replay, backend);
        } catch (const ReplayError&) {
            played = RunReplayTool(file, backend);  // which says what is wrong with the file
        }
        code = std::max(code, played);
    }
    std::fflush(stdout);
    return code;
}

namespace {
int RunToolIn(const CommandLine& cl) {
    if (cl.command.front() == "save") return RunSaveTool(cl);
    if (cl.command.front() == "replay") return RunReplay(cl);
    std::fprintf(stderr, "arcrally: unknown command '%s'\n", cl.command.front().c_str());
    return 2;
}
}  // namespace

int RunTool(const CommandLine& cl) {
    // A tool's memory lives until it exits: its heap grows in one step, on large pages.
    UseLargePagesForToolHeap();
    // Every tool runs on a scratch record: nothing it does can reach the player's folders.
    const std::string scratch = Storage::UseScratchFolder("arcrally-tool");
    if (scratch.empty()) {
        std::fprintf(stderr, "arcrally: cannot make a scratch folder for the tool\n");
        return 2;
    }
    const int code = RunToolIn(cl);
#if defined(__SANITIZE_ADDRESS__) || ARC_HAS_ADDRESS_SANITIZER
    return code;  // the sanitizers' leak check runs at the end of a normal exit
#else
    // Everything the tool makes is in memory or in its scratch folder, and what it prints is
    // flushed here: the process ends without taking apart its scenes, catalogues and caches one
    // object at a time (the system takes the memory back whole).
    std::cout.flush();
    std::fflush(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    std::_Exit(code);
#endif
}

}  // namespace arc::GameSetup
