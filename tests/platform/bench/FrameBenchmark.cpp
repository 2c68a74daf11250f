// Cost of the engine's frame loop in headless runs: an empty scene, and a scene of sprites.
#include <benchmark/benchmark.h>

#include "../TestWorld.h"
#include "platform/Camera.h"
#include "platform/WorldDrawing.h"

namespace arc {
namespace {

void EmptySceneFrame(benchmark::State& state) {
    test::TestEngine t;
    t.world().CreateScene("S");
    t.world().CreateObject("Main Camera")->AddComponent<Camera>();
    t.Frames(10);
    for (auto _ : state) t.Frame();
}
BENCHMARK(EmptySceneFrame);

void SpriteSceneFrame(benchmark::State& state) {
    test::TestEngine t;
    t.world().CreateScene("S");
    t.world().CreateObject("Main Camera")->AddComponent<Camera>();
    static Sprite sprite{"bench", 1, 64, 64};
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = t.world().CreateObject("Sprite");
        o->AddComponent<SpriteRenderer>()->sprite = &sprite;
        o->transform().SetPosition({static_cast<float>(i % 25) - 12, static_cast<float>(i / 25) - 10, 0});
        o->transform().SetLocalRotation(static_cast<float>(i));
    }
    t.Frames(10);
    for (auto _ : state) t.Frame();
    state.SetLabel(std::to_string(state.range(0)) + " sprites");
}
BENCHMARK(SpriteSceneFrame)->Arg(100)->Arg(500)->Arg(2000);

}  // namespace
}  // namespace arc
