// Cost of the engine's frame loop in headless runs: an empty scene, and a scene of sprites.
#include <benchmark/benchmark.h>

#include "../TestWorld.h"
#include "platform/Camera.h"
#include "platform/WorldDrawing.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace arc {
namespace {

void EmptySceneFrame(benchmark::State& state) {
    test::TestEngine t;
    t.world().CreateScene("S");
    t.world().CreateObject("Main Camera")->AddComponent<Camera>();
    // Ten frames run ahead of the timed loop, so work done only in the first frames is not
    // measured.
    t.Frames(10);
    for (auto _ : state) t.Frame();
}
BENCHMARK(EmptySceneFrame);

void SpriteSceneFrame(benchmark::State& state) {
    test::TestEngine t;
    t.world().CreateScene("S");
    t.world().CreateObject("Main Camera")->AddComponent<Camera>();
    // Static, because the renderers keep a pointer to it and it must outlive the engine declared
    // above.
    static Sprite sprite{"bench", 1, 64, 64};
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = t.world().CreateObject("Sprite");
        o->AddComponent<SpriteRenderer>()->sprite = &sprite;
        // Rows of 25 with x from -12 to 12 and y rising from -10. 500 sprites fill 20 rows up to y
        // = 9; 2000 fill 80 rows up to y = 69.
        o->transform().SetPosition({static_cast<float>(i % 25) - 12, static_cast<float>(i / 25) - 10, 0});
        // Gives each sprite a rotation of its own, which the 500-sprite yardstick below leaves
        // out.
        o->transform().SetLocalRotation(static_cast<float>(i));
    }
    t.Frames(10);
    for (auto _ : state) t.Frame();
    state.SetLabel(std::to_string(state.range(0)) + " sprites");
}
// Three sizes show how the frame cost grows with the number of sprites.
BENCHMARK(SpriteSceneFrame)->Arg(100)->Arg(500)->Arg(2000);

// The yardstick: 500 sprites under the camera and 50 labels on a canvas.
void SpritesAndLabelsFrame(benchmark::State& state) {
    test::TestEngine t;
    InstallUi(*t.engine);
    t.world().CreateScene("S");
    t.world().CreateObject("Main Camera")->AddComponent<Camera>();
    static Sprite sprite{"bench", 1, 64, 64};
    for (int i = 0; i < 500; ++i) {
        GameObject* o = t.world().CreateObject("Sprite");
        o->AddComponent<SpriteRenderer>()->sprite = &sprite;
        o->transform().SetPosition({static_cast<float>(i % 25) - 12, static_cast<float>(i / 25) - 10, 0});
    }
    GameObject* canvas = t.world().CreateObject("Canvas", nullptr, true);
    canvas->rectTransform()->anchorMin = {0, 0};
    canvas->rectTransform()->anchorMax = {1, 1};
    canvas->rectTransform()->sizeDelta = {0, 0};
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 50; ++i) {
        GameObject* label = canvas->AddChild("Label", true);
        label->rectTransform()->sizeDelta = {400, 60};
        // Two columns at x = -200 and 200, with i / 2 cutting down to 25 rows 70 apart: label 0 is
        // at y = -850 and label 49 at 24 * 70 - 850 = 830.
        label->rectTransform()->anchoredPosition = {static_cast<float>(i % 2) * 400 - 200, static_cast<float>(i / 2) * 70 - 850};
        Text* text = label->AddComponent<Text>();
        // The number makes each text different, so no two labels can share a result, and the ä
        // adds a letter outside ASCII.
        text->text = "Label " + std::to_string(i) + " Glaciär";
        text->fontSize = 40;
    }
    t.Frames(10);
    for (auto _ : state) t.Frame();
}
BENCHMARK(SpritesAndLabelsFrame);

}  // namespace
}  // namespace arc
