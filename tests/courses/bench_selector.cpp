// The cost of a menu frame's logic, headless (layout, UI tree, pointer events, the screen's own
// updates; the headless renderer only counts what would be drawn): the course selector with
// every course of the game's catalogue, next to the title screen, both settled and untouched.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameSetup.h"
#include "courses/CourseHandler.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "presentation/Language.h"
#include "race/RaceHeadless.h"

namespace arc {
namespace {

// A sandboxed headless engine (fresh save, stand-in services) on one of the game's scenes.
struct MenuScreen {
    std::unique_ptr<HeadlessRace> game;

    explicit MenuScreen(const std::string& scene) {
        Debug::SetQuietBelow(LogLevel::Error);
        Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_DATA_DIR);
        GameSetup::RegisterComponents();
        Screen::SetWindowPixelSize(540, 960);
        CourseHandler::Reset();
        Language::Reset();
        game = std::make_unique<HeadlessRace>();
        Language::Instance().LoadLanguage();
        game->GetWorld().LoadSceneNow(scene, false);
        Frames(120);  // past the screen's opening animations
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->GetEngine().RunOneFrame(1.0f / 60.0f);
    }
};

void BM_CourseSelectorFrame(benchmark::State& state) {
    MenuScreen screen("CourseSelector");
    for (auto _ : state) screen.Frames(1);
    state.counters["courses"] = static_cast<double>(CourseHandler::Instance().GetAllCourseData().size());
}
BENCHMARK(BM_CourseSelectorFrame)->Unit(benchmark::kMicrosecond);

void BM_TitleFrame(benchmark::State& state) {
    MenuScreen screen("Title");
    for (auto _ : state) screen.Frames(1);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arc
