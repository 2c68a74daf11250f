// The cost of a championship heat beside a challenge race on the same circuit (Palm Island 1):
// one headless frame in the middle of the lap (the car driving, the camera following, the HUD
// shown), and a whole recorded heat simulated headless, as race seconds per second of wall time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../race/RaceTestCourse.h"
#include "championship/ChampionshipComponents.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipHeatReplay.h"
#include "championship/ChampionshipRaceDirector.h"
#include "platform/Time.h"
#include "race/RaceReplayPlayer.h"

namespace arc {
namespace {

using State = ChampionshipRaceDirector::CarState;

std::unique_ptr<test::RaceWorld> World() {
    auto world = std::make_unique<test::RaceWorld>("");
    RegisterChampionshipComponents();
    CourseHandler::Reset();
    ChampionshipHandler::Reset();
    return world;
}

void BM_ChallengeRaceFrameHeadless(benchmark::State& state) {
    auto world = World();
    std::string error;
    world->race->Load("Palm Island 1", error);
    RaceDirector& director = *world->race->Director();
    director.InterruptFlyover();
    for (int i = 0; i < 400 && director.carState != RaceDirector::CarState::AwaitingPlayerStart; ++i) world->race->Step();
    director.OnStartStopButtonPressed();
    world->race->Step(250);
    for (auto _ : state) world->race->Step();
}
BENCHMARK(BM_ChallengeRaceFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_ChampionshipHeatFrameHeadless(benchmark::State& state) {
    auto world = World();
    std::string error;
    ChampionshipHeatReplay::PrepareHeat({"1", 1, 1, -1.0f}, error);
    ChampionshipHeatReplay::LoadHeat(*world->race, error);
    ChampionshipRaceDirector& director = *ChampionshipRaceDirector::Instance();
    director.InterruptFlyover();
    for (int i = 0; i < 600 && director.carState != State::AwaitingPlayerStart; ++i) world->race->Step();
    director.PressStartIfAwaiting();
    world->race->Step(250);
    for (auto _ : state) world->race->Step();
}
BENCHMARK(BM_ChampionshipHeatFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_WholeHeatHeadless(benchmark::State& state) {
    const RaceReplay replay = RaceReplay::Load(std::string(ARC_PROOF_DIR) + "/kv6-palm-island-final.replay");
    double raceSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = World();
        state.ResumeTiming();
        const HeatOutcome out = ChampionshipHeatReplay::Play(*world->race, replay);
        if (out.ending != "finished") state.SkipWithError(out.ToJson().c_str());
        raceSeconds += static_cast<double>(out.steps) * Time::FIXED_DELTA_TIME;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["race_s_per_s"] = benchmark::Counter(raceSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeHeatHeadless)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace arc
