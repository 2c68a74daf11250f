#include "race/RaceHeadless.h"

#include <cstdlib>
#include <exception>
#include <filesystem>

#include "courses/CourseHandler.h"
#include "platform/AudioDevice.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakeGameServices.h"
#include "platform/services/FakeRewardedAds.h"
#include "platform/ui/UiSystem.h"
#include "player/DiamondHandler.h"
#include "player/RewardedAdHandler.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "race/RaceDirector.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {

HeadlessRace::HeadlessRace(Sandbox sandbox) {
    MakeSandbox(sandbox);
    MakeEngine(headless);
}

HeadlessRace::HeadlessRace(IBackend& backend, Sandbox sandbox) {
    MakeSandbox(sandbox);
    MakeEngine(backend);
}

void HeadlessRace::MakeEngine(IBackend& backend) {
    // Clocks and input are global and would otherwise carry over from an earlier race in the same
    // process.
    Time::Reset();
    Input::State() = InputState{};
    engine = std::make_unique<Engine>(backend);
    ui = &InstallUi(*engine);
    InstallGameServicePump(*engine);
}

namespace {
bool& LeavesToExit() {
    static bool leaves = false;
    return leaves;
}
bool& UsesProcessFolders() {
    static bool uses = false;
    return uses;
}
}  // namespace

void HeadlessRace::LeaveNextRaceToExit() { LeavesToExit() = true; }
void HeadlessRace::UseProcessFolders() { UsesProcessFolders() = true; }

HeadlessRace::~HeadlessRace() {
    if (LeavesToExit()) {
        LeavesToExit() = false;
        (void)engine.release();  // its objects stay alive until the process ends
    }
    engine.reset();
    Time::Reset();
    Time::SetTimeScale(1.0f);
    Input::State() = InputState{};
    if (!standIns) return;
    GameServices::Reset();
    Analytics::Reset();
    RewardedAdHandler::Reset();
    RewardedAds::Reset();
    SaveHandler::Reset();
    TicketHandler::Reset();
    DiamondHandler::Reset();
    if (recordInMemory) SaveHandler::KeepRecord(previousKeeping);
    if (sandboxFolder.empty()) return;
    Storage::ConfineWritesTo(previousConfinement);
    Storage::SetPersistentDataPath(previousDataPath);
    Storage::SetConfigPath(previousConfigPath);
    PlayerPrefs::Reload();
    std::error_code ignored;
    std::filesystem::remove_all(sandboxFolder, ignored);
}

void HeadlessRace::MakeSandbox(Sandbox sandbox) {
    if (sandbox == Sandbox::None) return;
    standIns = true;
    // Inside the scratch folder of a tool process, which refuses writes anywhere else.
    const std::string& confined = Storage::WriteConfinement();
    std::string pattern = (confined.empty() ? std::string("/tmp") : confined) + "/arc-race-XXXXXX";
    const bool ownFolder = sandbox == Sandbox::Full && !UsesProcessFolders();
    const char* made = ownFolder ? mkdtemp(pattern.data()) : nullptr;
    if (sandbox == Sandbox::Full && UsesProcessFolders()) PlayerPrefs::Reload();
    if (made) {
        sandboxFolder = made;
        previousDataPath = Storage::PersistentDataPath();
        previousConfigPath = Storage::ConfigPath();
        previousConfinement = confined;
        Storage::ConfineWritesTo(sandboxFolder);
        Storage::SetPersistentDataPath(sandboxFolder + "/data");
        Storage::SetConfigPath(sandboxFolder + "/config");
        Storage::MakeFolders(sandboxFolder + "/data");
        Storage::MakeFolders(sandboxFolder + "/config");
        PlayerPrefs::Reload();
    }
    if (sandbox == Sandbox::Full) {
        // Also when no folder could be made: the record then still never reaches the player's file.
        recordInMemory = true;
        previousKeeping = SaveHandler::RecordKeeping();
        SaveHandler::KeepRecord(SaveHandler::Keeping::InMemory);
    }
    SaveHandler::Reset();
    TicketHandler::Reset();
    DiamondHandler::Reset();
    services = std::make_shared<FakeGameServices>();
    GameServices::SetInstance(services);
    analytics = std::make_shared<FakeAnalytics>();
    Analytics::SetInstance(analytics);
    ads = std::make_shared<FakeRewardedAds>();
    RewardedAds::SetInstance(ads);
    RewardedAdHandler::Reset();
}

bool HeadlessRace::Load(const std::string& courseName, std::string& error) {
    try {
        CourseHandler& courses = CourseHandler::Instance();
        const auto course = courses.GetCourseData(courseName);
        if (!course || !course->scenePath) {
            error = "no course named '" + courseName + "'";
            return false;
        }
        courses.currentCourse = courseName;
        RaceDirectorSwitcher::Instance().SetChallengeRace();
        return LoadScenes("Race", *course->scenePath, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool HeadlessRace::LoadScenes(const std::string& raceScene, const std::string& courseScene, std::string& error) {
    try {
        GetWorld().LoadSceneNow(raceScene, false);
        GetWorld().LoadSceneNow(courseScene, true);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    Step();
    return true;
}

void HeadlessRace::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->RunOneFrame(Time::FIXED_DELTA_TIME);
}

// The engine's own frame without pointer events and without drawing.
void HeadlessRace::Simulate(int frames) {
    for (int i = 0; i < frames; ++i) engine->RunOneFrame(Time::FIXED_DELTA_TIME, Engine::FrameWork::SimulationOnly);
}

RaceDirector* HeadlessRace::Director() const { return RaceDirector::Instance(); }

}  // namespace arc
