// Cost of one frame like the race's: 500 textured sprites and 50 text labels (textures made
// once, as the UI keeps them), with the SDL renderer at 540 x 960 and with the headless one.
// The argument is the number of sprites; 0 shows the fixed cost of a frame (clear, copy, present).
// CPU time is the game thread's; a software GL (llvmpipe under Xvfb) rasterizes in threads of
// its own, which shows in the wall time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "SdlTestSupport.h"
#include "platform/headless/HeadlessBackend.h"

namespace arc {
namespace {

constexpr int SPRITES = 500;
constexpr int LABELS = 50;

struct Scene {
    TextureId sprite = 0;
    std::vector<TextureInfo> labels;
    std::vector<Vertex> quads;  // 6 vertices per sprite
};

void PushQuad(std::vector<Vertex>& out, Rect r, Color c, Vec2 uv1 = {1, 1}) {
    const Vec2 lo = r.Min(), hi = r.Max();
    out.insert(out.end(), {{lo, c, {0, 0}}, {{hi.x, lo.y}, c, {uv1.x, 0}}, {hi, c, uv1},
                           {lo, c, {0, 0}}, {hi, c, uv1}, {{lo.x, hi.y}, c, {0, uv1.y}}});
}

Scene MakeScene(IRenderer& r) {
    std::vector<uint8_t> rgba(64 * 64 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + 13);
    const std::string png = testing::WritePng("bench-sprite.png", 64, 64, rgba);
    Scene s;
    s.sprite = r.LoadTexture(png).id;
    std::remove(png.c_str());
    for (int i = 0; i < LABELS; ++i) s.labels.push_back(r.RenderTextLine("Bana " + std::to_string(i) + " 1:23.45", 36, 0));
    unsigned seed = 12345;
    auto next = [&seed](int range) { seed = seed * 1103515245u + 12345u; return static_cast<float>((seed >> 8) % static_cast<unsigned>(range)); };
    for (int i = 0; i < SPRITES; ++i) PushQuad(s.quads, {next(500), next(920), 48, 48}, Color::White());
    return s;
}

void DrawFrame(IRenderer& r, const Scene& s, int sprites, const std::vector<Vertex>* ground) {
    r.BeginFrame(Color{0.2f, 0.5f, 0.3f});
    if (ground) r.DrawTriangles(s.sprite, ground->data(), static_cast<int>(ground->size()));
    for (int i = 0; i < sprites; ++i) r.DrawTriangles(s.sprite, &s.quads[static_cast<size_t>(i) * 6], 6);
    std::vector<Vertex> label;
    for (int i = 0; i < LABELS; ++i) {
        const TextureInfo& t = s.labels[static_cast<size_t>(i)];
        label.clear();
        PushQuad(label, {10.0f + (i % 2) * 270.0f, 10.0f + (i / 2) * 38.0f, float(t.width), float(t.height)}, Color::Black());
        r.DrawTriangles(t.id, label.data(), 6);
    }
    r.EndFrame();
}

SdlBackend* Window(benchmark::State& state) {
    static std::string why;
    static std::unique_ptr<SdlBackend> backend = testing::OpenTestWindow(540, 960, why);
    if (!backend) state.SkipWithError(why.c_str());
    return backend.get();
}

void RunSdl(benchmark::State& state, bool withGround) {
    SdlBackend* backend = Window(state);
    if (!backend) return;
    InputState input;
    backend->PollEvents(input);
    static const Scene scene = MakeScene(backend->Renderer());
    // A ground polygon over the whole view with its texture repeated every 128 pixels.
    std::vector<Vertex> ground;
    PushQuad(ground, {0, 0, 540, 960}, Color::White(), {540.0f / 128, 960.0f / 128});
    const int sprites = static_cast<int>(state.range(0));
    for (auto _ : state) DrawFrame(backend->Renderer(), scene, sprites, withGround ? &ground : nullptr);
    state.SetLabel(backend->Drawing().DriverName());
}

// The race's ground as the camera moves over it (a picture that changes every frame): a sea
// under opaque repeating sand, both over the whole window, and the sprites on top. Argument 0
// draws the layers as plain triangles, 1 as disjoint ones (the renderer then leaves the hidden
// sea undrawn and lays the sand as window rectangles). Wall time: the GL driver's threads too.
void BM_SdlFrameOverHiddenLayers(benchmark::State& state) {
    SdlBackend* backend = Window(state);
    if (!backend) return;
    InputState input;
    backend->PollEvents(input);
    IRenderer& r = backend->Renderer();
    static const Scene scene = MakeScene(r);
    static const TextureId sand = [&r] {
        std::vector<uint8_t> rgba(128 * 128 * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 5 + 3);
        const std::string png = testing::WritePng("bench-sand.png", 128, 128, rgba);
        const TextureId id = r.LoadTexture(png).id;
        std::remove(png.c_str());
        return id;
    }();
    const bool disjoint = state.range(0) != 0;
    int frame = 0;
    std::vector<Vertex> sea, ground;
    for (auto _ : state) {
        const float shift = static_cast<float>(++frame % 256) * 0.5f;
        sea.clear();
        ground.clear();
        PushQuad(sea, {-600, -600, 1800, 2200}, Color{0.16f, 0.66f, 0.79f});
        // Sand from a world far larger than the window: texture coordinates run with position.
        const Rect area{-500 - shift, -500 - shift, 1600, 2000};
        PushQuad(ground, area, Color::White(), {area.width / 180, area.height / 180});
        r.BeginFrame(Color{0.2f, 0.5f, 0.3f});
        for (const std::vector<Vertex>* layer : {&sea, &ground}) {
            const TextureId texture = layer == &sea ? 0 : sand;
            if (disjoint) r.DrawDisjointTriangles(texture, layer->data(), static_cast<int>(layer->size()));
            else r.DrawTriangles(texture, layer->data(), static_cast<int>(layer->size()));
        }
        for (int i = 0; i < SPRITES / 10; ++i) r.DrawTriangles(scene.sprite, &scene.quads[static_cast<size_t>(i) * 6], 6);
        r.EndFrame();
    }
    state.SetLabel(disjoint ? "disjoint layers" : "plain triangles");
}

void BM_SdlFrame(benchmark::State& state) { RunSdl(state, false); }
void BM_SdlFrameWithRepeatedGround(benchmark::State& state) { RunSdl(state, true); }

void BM_HeadlessFrame(benchmark::State& state) {
    HeadlessRenderer renderer;
    const Scene scene = MakeScene(renderer);
    for (auto _ : state) DrawFrame(renderer, scene, static_cast<int>(state.range(0)), nullptr);
}

BENCHMARK(BM_SdlFrame)->Arg(0)->Arg(SPRITES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlFrameWithRepeatedGround)->Arg(SPRITES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlFrameOverHiddenLayers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HeadlessFrame)->Arg(SPRITES)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arc
