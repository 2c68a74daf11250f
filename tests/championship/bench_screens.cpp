// The cost of one frame of the championship hub headless (the whole frame loop: input, the
// screen's own updates, layout, and the headless renderer's drawing of the canvas), beside the
// course selector's list page and the standings scene, on the game's own scenes and data.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameSetup.h"
#include "championship/ChampionshipHandler.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Storage.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/UiSystem.h"
#include "player/SaveHandler.h"

namespace arc {
namespace {

void ScreenFrame(benchmark::State& state, const char* scene) {
    Debug::SetQuietBelow(LogLevel::Error);
    const std::string folder = "/tmp/arc-bench-screens-" + std::to_string(::getpid());
    Storage::MakeFolders(folder + "/data");
    Storage::SetPersistentDataPath(folder + "/data");
    Storage::SetConfigPath(folder);
    PlayerPrefs::Reload();
    Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_DATA_DIR);
    GameSetup::RegisterComponents();
    Screen::SetWindowPixelSize(540, 960);
    HeadlessBackend backend;
    Engine engine(backend);
    InstallUi(engine);
    engine.GetWorld().LoadSceneNow(scene, false);
    for (int i = 0; i < 30; ++i) engine.RunOneFrame(1.0f / 60.0f);
    for (auto _ : state) engine.RunOneFrame(1.0f / 60.0f);
    state.SetLabel(scene);
    std::filesystem::remove_all(folder);
}

void BM_ChampionshipHubFrame(benchmark::State& state) { ScreenFrame(state, "Championship"); }
void BM_CourseSelectorFrame(benchmark::State& state) { ScreenFrame(state, "CourseSelector"); }
void BM_ChampionshipStandingsFrame(benchmark::State& state) { ScreenFrame(state, "ChampionshipStandings"); }
BENCHMARK(BM_ChampionshipHubFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CourseSelectorFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChampionshipStandingsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arc
