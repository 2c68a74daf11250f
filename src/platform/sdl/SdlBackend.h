#pragma once
// The desktop backend: an SDL2 window "Arc Rally" with its renderer, keyboard, mouse and touch.
// Sound is not SDL's: the caller passes the device it opened (OpenAL), or gets a silent one.
//
// One SdlBackend at a time: it initializes SDL (video) and SDL2_ttf and shuts them down again.
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/NullAudioDevice.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace arc {

struct SdlOptions {
    bool fullscreen = false;  // the desktop's resolution, no mode change
    int width = 540;          // window size in the desktop's units (points on a high-density display)
    int height = 960;
    bool vsync = true;
    // Automatic: SDL's software renderer where OpenGL would itself draw in software (a display
    // with no graphics card behind it: Xvfb, a remote or virtual desktop), OpenGL elsewhere.
    enum class Drawing { Automatic, Gpu, Software };
    Drawing drawing = Drawing::Automatic;
    bool frameStats = false;  // logs "frames shown: N at S s" once a second
    IAudioDevice* audio = nullptr;  // not owned; null: a silent device owned by the backend
};

class SdlBackend : public IBackend {
public:
    // Opens the window; null with `error` set (nothing else happens) when there is no display
    // or SDL cannot start.
    static std::unique_ptr<SdlBackend> Create(const SdlOptions& options, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Also updates Screen's window size from the drawable size every frame.
    bool PollEvents(InputState& input) override;
    // False while the window lacks focus, is minimized or hidden, or the app is in the background.
    bool IsForeground() const override { return focused && !minimized && !background; }
    double Seconds() const override;
    // Sleeps until a frame period has passed since the previous frame. With vsync on a display
    // that refreshes no faster than the target, presenting a frame already waited, so this does
    // not; after a frame that showed nothing new (SdlRenderer) it sleeps.
    void PaceFrame(int targetFrameRate) override;
    IRenderer& Renderer() override { return *renderer; }
    IAudioDevice& Audio() override { return *audio; }
    bool OpenUrl(const std::string& url) override;

    SdlRenderer& Drawing() { return *renderer; }
    SDL_Window* Window() const { return window; }
    bool VsyncActive() const { return vsyncActive; }
    // Full screen on the desktop (the window's own size again when off); F11 and Alt+Return
    // toggle it.
    void ToggleFullscreen();
    bool IsFullscreen() const;

private:
    SdlBackend() = default;
    bool Open(const SdlOptions& options, std::string& error);
    bool StartLibraries(std::string& error);
    bool OpenWindow(const SdlOptions& options, std::string& error);
    void HandleWindowEvent(const SDL_Event& event);
    void HandleAppEvent(const SDL_Event& event);
    static bool IsFullscreenKey(const SDL_Event& event);
    void SyncSizes();
    bool VsyncPacesFrames(int targetFrameRate) const;
    void WaitUntil(double seconds) const;

    bool sdlStarted = false;
    bool ttfStarted = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    NullAudioDevice silence;
    IAudioDevice* audio = &silence;
    SdlInput translator;
    bool vsyncActive = false;
    bool focused = true;  // a window manager may never report the first focus (Xvfb has none)
    bool minimized = false;
    bool background = false;
    uint64_t startCounter = 0;
    double nextFrameAt = 0.0;
    bool frameStats = false;
    long framesShown = 0;
    double nextStatsAt = 1.0;
};

}  // namespace arc
