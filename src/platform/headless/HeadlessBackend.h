#pragma once
// The backend of tests and headless runs: no window, no sound. Drawing is counted, not done;
// text is measured with fixed metrics; input comes from a script the test fills.
#include <functional>
#include <vector>

#include "platform/Backend.h"
#include "platform/NullAudioDevice.h"

namespace arc {

class HeadlessRenderer : public IRenderer {
public:
    TextureInfo LoadTexture(const std::string& path) override;
    void ReleaseTexture(TextureId) override { ++releasedTextures; }
    TextureInfo RenderTextLine(std::string_view utf8, int pixelSize, int outlinePixels) override;
    float MeasureText(std::string_view utf8, int pixelSize) override;
    float LineHeight(int pixelSize) override;
    void BeginFrame(Color) override { frameTriangles = 0; frameDrawCalls = 0; }
    void DrawTriangles(TextureId, const Vertex*, int count) override {
        frameTriangles += count / 3;
        ++frameDrawCalls;
    }
    void SetClip(const Rect*) override {}
    void EndFrame() override { ++frames; }
    bool SaveScreenshot(const std::string&) override { return false; }

    int frameTriangles = 0;
    int frameDrawCalls = 0;
    int frames = 0;
    int releasedTextures = 0;

private:
    TextureId nextTexture = 1;
};

class HeadlessBackend : public IBackend {
public:
    bool PollEvents(InputState& input) override;
    bool IsForeground() const override { return foreground; }
    double Seconds() const override { return clock; }
    void PaceFrame(int targetFrameRate) override;
    IRenderer& Renderer() override { return renderer; }
    IAudioDevice& Audio() override { return *audio; }
    bool OpenUrl(const std::string& url) override;

    // Runs before the next frame's input is read: the test's touches, keys and clicks.
    void Queue(std::function<void(InputState&)> event) { script.push_back(std::move(event)); }
    void SetAudioDevice(IAudioDevice* device) { audio = device ? device : &nullAudio; }

    bool foreground = true;
    bool touchSupported = false;
    bool quit = false;
    std::vector<std::string> openedUrls;
    HeadlessRenderer renderer;

private:
    std::vector<std::function<void(InputState&)>> script;
    NullAudioDevice nullAudio;
    IAudioDevice* audio = &nullAudio;
    double clock = 0.0;
};

}  // namespace arc
