#pragma once
// A headless engine with the UI installed and a renderer that keeps what it was asked to draw,
// plus small builders for UI trees and mouse input. The window is 540 x 960 pixels: half a pixel
// per canvas unit, canvas y = 1920 - 2 x window y.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace arc::test {

class RecordingRenderer : public HeadlessRenderer {
public:
    struct Batch {
        TextureId texture;
        std::vector<Vertex> vertices;
    };
    struct ClipCall {
        bool set;
        Rect rect;
    };

    void BeginFrame(Color clear) override {
        HeadlessRenderer::BeginFrame(clear);
        batches.clear();
        clipCalls.clear();
    }
    void DrawTriangles(TextureId t, const Vertex* v, int count) override {
        HeadlessRenderer::DrawTriangles(t, v, count);
        if (recording) batches.push_back(Batch{t, std::vector<Vertex>(v, v + count)});
    }
    void SetClip(const Rect* r) override {
        if (recording) clipCalls.push_back(ClipCall{r != nullptr, r ? *r : Rect{}});
    }
    TextureInfo RenderTextLine(std::string_view utf8, int pixelSize, int outlinePixels) override {
        ++linesRendered;
        return HeadlessRenderer::RenderTextLine(utf8, pixelSize, outlinePixels);
    }
    void ReleaseTexture(TextureId) override { ++texturesReleased; }

    bool recording = true;
    std::vector<Batch> batches;
    std::vector<ClipCall> clipCalls;
    int linesRendered = 0;
    int texturesReleased = 0;
};

class RecordingBackend : public HeadlessBackend {
public:
    IRenderer& Renderer() override { return recorder; }
    RecordingRenderer recorder;
};

struct UiEngine {
    RecordingBackend backend;
    std::unique_ptr<Engine> engine;
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;

    UiEngine() {
        Time::Reset();
        Input::State() = InputState{};
        Screen::SetWindowPixelSize(540, 960);
        engine = std::make_unique<Engine>(backend);
        ui = &InstallUi(*engine);
        world().CreateScene("ui");
        canvas = MakeCanvas("Canvas");
    }
    ~UiEngine() { Input::State() = InputState{}; }

    World& world() { return engine->GetWorld(); }
    RecordingRenderer& renderer() { return backend.recorder; }
    void Frame(float dt = 1.0f / 60.0f) { engine->RunOneFrame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* c = world().CreateObject(name, nullptr, true);
        RectTransform& r = *c->rectTransform();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        c->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return c;
    }
    // A UI child whose rectangle is `r` from its parent's lower left corner (canvas units).
    static GameObject* AddUi(GameObject* parent, const std::string& name, Rect r) {
        GameObject* o = parent->AddChild(name, true);
        RectTransform& t = *o->rectTransform();
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {r.x, r.y};
        t.sizeDelta = {r.width, r.height};
        return o;
    }

    void MouseDown(Vec2 p) {
        backend.Queue([p](InputState& s) {
            s.MouseMove(p);
            s.MouseButton(0, true);
        });
        Frame();
    }
    void MouseMoveTo(Vec2 p) {
        backend.Queue([p](InputState& s) { s.MouseMove(p); });
        Frame();
    }
    void MouseUp(Vec2 p) {
        backend.Queue([p](InputState& s) {
            s.MouseMove(p);
            s.MouseButton(0, false);
        });
        Frame();
    }
    // Moves a held mouse from `from` to `to` in even steps, one frame each.
    void MouseDrag(Vec2 from, Vec2 to, int steps) {
        for (int i = 1; i <= steps; ++i) MouseMoveTo(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    }
};

// A window pixel back in canvas units.
inline Vec2 ToCanvas(Vec2 window) { return Screen::WindowToCanvas(window); }

// The distinct values of one coordinate of a batch's vertices in canvas units, sorted, rounded to
// hundredths (axis 0: x, 1: y).
inline std::vector<float> DistinctCanvas(const std::vector<Vertex>& vertices, int axis) {
    std::vector<float> out;
    for (const Vertex& v : vertices) {
        const Vec2 c = ToCanvas(v.position);
        const float value = std::round((axis == 0 ? c.x : c.y) * 100.0f) / 100.0f;
        if (std::find(out.begin(), out.end(), value) == out.end()) out.push_back(value);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace arc::test
