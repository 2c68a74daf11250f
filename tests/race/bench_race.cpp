// The cost of a race: a whole recorded Palm Island lap simulated headless (fixed steps, no
// drawing beyond the headless renderer's counting), reported as race seconds per second of wall
// time, and one drawn frame of that race in the SDL renderer on the test display (llvmpipe
// under Xvfb), next to the same frame headless.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RaceTestCourse.h"
#include "platform/Time.h"
#include "race/RaceReplayPlayer.h"

#if ARC_BENCH_SDL
#include "../platform/sdl/SdlTestSupport.h"
#endif

namespace arc {
namespace {

const RaceReplay& Lap() {
    static const RaceReplay replay = RaceReplay::Load(std::string(ARC_REPLAY_DIR) + "/palm-island-1.replay");
    return replay;
}

size_t LiveComponents(World& world) {
    size_t count = 0;
    world.ForEachLiveComponent([&count](Component&) { ++count; });
    return count;
}

// Loading the scenes is not timed; the race from its first frame to the goal is.
void BM_WholeRaceHeadless(benchmark::State& state) {
    double raceSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<test::RaceWorld>("");
        CourseHandler::Reset();
        std::string error;
        if (!world->race->Load(Lap().course, error)) state.SkipWithError(error.c_str());
        state.counters["components"] = static_cast<double>(LiveComponents(world->race->GetWorld()));
        state.ResumeTiming();
        const ReplayOutcome out = RaceReplayPlayer::PlayLoaded(*world->race, Lap());
        if (out.ending != "finished") state.SkipWithError(("the lap did not finish: " + out.ToJson()).c_str());
        raceSeconds += static_cast<double>(out.steps) * Time::FIXED_DELTA_TIME;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["race_s_per_s"] = benchmark::Counter(raceSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRaceHeadless)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A race in the middle of its lap: the car driving, the camera following, the HUD shown.
void RunToMidLap(HeadlessRace& race) {
    std::string error;
    race.Load("Palm Island 1", error);
    RaceDirector& director = *race.Director();
    director.InterruptFlyover();
    for (int i = 0; i < 400 && director.carState != RaceDirector::CarState::AwaitingPlayerStart; ++i) race.Step();
    director.OnStartStopButtonPressed();
    race.Step(250);
}

void BM_RaceFrameHeadless(benchmark::State& state) {
    test::RaceWorld world("");
    CourseHandler::Reset();
    RunToMidLap(*world.race);
    for (auto _ : state) world.race->Step();
}
BENCHMARK(BM_RaceFrameHeadless)->Unit(benchmark::kMicrosecond);

#if ARC_BENCH_SDL
void BM_RaceFrameSdl(benchmark::State& state) {
    std::string why;
    auto backend = testing::OpenTestWindow(540, 960, why);
    if (!backend) {
        state.SkipWithError(why.c_str());
        return;
    }
    test::RaceWorld world("");
    world.race.reset();
    CourseHandler::Reset();
    {
        HeadlessRace race(*backend);
        RunToMidLap(race);
        for (auto _ : state) race.Step();
        state.SetLabel(backend->Drawing().DriverName());
    }
}
BENCHMARK(BM_RaceFrameSdl)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace arc
