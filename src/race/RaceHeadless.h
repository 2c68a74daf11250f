#pragma once
// A challenge race run without a window: a headless engine with the UI and the game-services
// pump installed, the race scene "Race" with a course's scene on top, and frames of exactly one
// fixed step (0.02 s), so that a race is the same on every run. The replay player, the tests
// and the benchmarks drive races through it.
//
//   HeadlessRace race;                  // component types must already be registered
//   race.Load("Palm Island 1", error);
//   race.Director()->OnStartStopButtonPressed();
//   race.Step(200);
//
// A race may also run on another backend (a window, for measuring drawn frames); it still steps
// by whole fixed steps.
//
// Sandbox::Full (the default) touches nothing of the player's: the save record is kept in memory
// only (no save file is read or written), the preferences come from a fresh folder of the
// race's own (deleted with it, the folders before it given back), every write outside that
// folder is refused while the race lives, the save, ticket and diamond handlers start anew, the
// game services are a signed-out stand-in, rewarded videos come from a stand-in that has none
// ready, and the analytics events are kept in memory. Sandbox::Services does all that but the
// folders and the record's keeping: the race saves to the save file of the folders the caller
// chose. Sandbox::None changes none of it. In every case the process-wide clocks and the input
// state start from zero.
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "player/SaveHandler.h"

namespace arc {

class FakeAnalytics;
class FakeGameServices;
class FakeRewardedAds;
class RaceDirector;
class UiSystem;

class HeadlessRace {
public:
    enum class Sandbox { Full, Services, None };

    explicit HeadlessRace(Sandbox sandbox = Sandbox::Full);
    // On a backend the caller owns and keeps alive for the race's lifetime.
    explicit HeadlessRace(IBackend& backend, Sandbox sandbox = Sandbox::Full);
    ~HeadlessRace();
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    // For a process that ends right after its next race (a tool that exits without taking its
    // objects apart): the next race to end leaves its scenes as they are, for the exit to take
    // back whole, instead of destroying them one object at a time. Once only.
    static void LeaveNextRaceToExit();
    // For a tool process that runs on a scratch folder of its own and whose races write nothing
    // (a replay): a Full sandbox then makes no folder of its own but reads the preferences anew
    // from the process's folder; everything else stays as Full says.
    static void UseProcessFolders();

    // Makes the catalogue course of that name the current course, sets the challenge race type
    // and loads "Race" with the course's scene on top, then runs one frame (the objects' Start).
    // False with the reason when the course or a scene cannot be loaded.
    bool Load(const std::string& courseName, std::string& error);
    // Loads a race scene with a course scene on top and runs one frame, the race type and the
    // race's data being set already (a championship heat). False with the reason on a bad scene.
    bool LoadScenes(const std::string& raceScene, const std::string& courseScene, std::string& error);
    // Runs whole engine frames of one fixed step each: pointer events reach the UI and the frame
    // is drawn (by the headless renderer, or the given backend's).
    void Step(int frames = 1);
    // Runs frames of one fixed step each with the engine's frame order but without the UI's
    // pointer events and without drawing: what the race does, at the speed of its logic. The
    // state after each frame is the same as after Step (drawing changes nothing); replays and
    // benchmarks use it.
    void Simulate(int frames = 1);

    // The director of the loaded race, or null.
    RaceDirector* Director() const;
    Engine& GetEngine() { return *engine; }
    World& GetWorld() { return engine->GetWorld(); }
    // The headless backend's input script (only for a race on its own headless backend).
    HeadlessBackend& Backend() { return headless; }
    UiSystem& Ui() { return *ui; }
    // The signed-out stand-in of a sandboxed race (null otherwise).
    FakeGameServices* Services() const { return services.get(); }
    FakeAnalytics* AnalyticsEvents() const { return analytics.get(); }
    FakeRewardedAds* Ads() const { return ads.get(); }

private:
    void MakeSandbox(Sandbox sandbox);
    void MakeEngine(IBackend& backend);

    HeadlessBackend headless;
    std::unique_ptr<Engine> engine;
    UiSystem* ui = nullptr;
    std::shared_ptr<FakeGameServices> services;
    std::shared_ptr<FakeAnalytics> analytics;
    std::shared_ptr<FakeRewardedAds> ads;
    std::string sandboxFolder;
    // What the sandbox replaced; given back when the race ends.
    std::string previousDataPath;
    std::string previousConfigPath;
    std::string previousConfinement;
    SaveHandler::Keeping previousKeeping = SaveHandler::Keeping::InFile;
    bool standIns = false;
    bool recordInMemory = false;
};

}  // namespace arc
