#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <chrono>
#include <thread>

#include "platform/Log.h"

namespace arc {

namespace {
constexpr const char* TITLE = "Arc Rally";

// Whether OpenGL in this window would be drawn by the processor anyway. On X11 a graphics card
// shows in the server's direct-rendering extensions (DRI3, DRI2, or NVIDIA's own); without them
// Mesa draws OpenGL with its LLVM rasterizer, which maps some 60 MiB of compiler and driver and
// costs a tenth of a second to start, for the picture SDL's own software renderer draws with
// the same processor time (SoftwareDrawing.h). Mesa's LIBGL_ALWAYS_SOFTWARE says so as well.
bool OpenGlWouldBeSoftware(SDL_Window* window) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const char* forced = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && SDL_strcmp(forced, "0") != 0) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // SDL has Xlib loaded for its X11 window; ask the same library, without linking it.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return false;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
    bool card = !query;  // cannot tell: keep OpenGL
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query && query(info.info.x11.display, extension, &opcode, &event, &error)) card = true;
    }
    dlclose(xlib);
    return !card;
#else
    (void)window;
    return false;
#endif
}

SDL_Renderer* CreateSdlRenderer(SDL_Window* window, bool vsync, SdlOptions::Drawing drawing) {
    Uint32 wanted = SDL_RENDERER_TARGETTEXTURE;
    if (vsync) wanted |= SDL_RENDERER_PRESENTVSYNC;
    // ARC_DRAWING=gpu|software decides for programs without the game's command line (the
    // screenshot programs), to compare the two.
    const char* chosen = SDL_getenv("ARC_DRAWING");
    if (drawing == SdlOptions::Drawing::Automatic && chosen && !SDL_strcmp(chosen, "gpu")) drawing = SdlOptions::Drawing::Gpu;
    if (drawing == SdlOptions::Drawing::Automatic && chosen && !SDL_strcmp(chosen, "software")) drawing = SdlOptions::Drawing::Software;
    const bool software = drawing == SdlOptions::Drawing::Software ||
                          (drawing == SdlOptions::Drawing::Automatic && OpenGlWouldBeSoftware(window));
    if (software) {
        // The window's own pixels (shared memory with the X server), not an OpenGL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)) {
            Debug::Log("drawing with SDL's software renderer (no graphics card behind the display)");
            return r;
        }
    }
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | wanted)) return r;
    Debug::LogWarning(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | wanted);
}
}  // namespace

// On failure the half-opened backend is destroyed on return, and its destructor closes whatever
// had been started. The error text is already copied into the string by then.
std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlOptions& options, std::string& error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    if (!backend->Open(options, error)) return nullptr;
    return backend;
}

bool SdlBackend::Open(const SdlOptions& options, std::string& error) {
    if (!StartLibraries(error) || !OpenWindow(options, error)) return false;
    if (options.audio) audio = options.audio;
    frameStats = options.frameStats;
    startCounter = SDL_GetPerformanceCounter();
    SyncSizes();
    return true;
}

bool SdlBackend::StartLibraries(std::string& error) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Say so plainly before SDL probes every driver and prints its own noise.
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* forced = SDL_getenv("SDL_VIDEODRIVER");
    if (!(x11 && *x11) && !(wayland && *wayland) && !(forced && *forced)) {
        error = "no display found (DISPLAY is not set)";
        return false;
    }
#endif
    SdlInput::SetTouchAndMouseHints();
    // "1" asks for linear filtering. SDL reads this hint when a texture is created, so it has to
    // be set before any texture exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Android's back button then arrives as a key event, which the input tables turn into Escape,
    // instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, TITLE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video (no display?): ") + SDL_GetError();
        return false;
    }
    // Set right after SDL_Init succeeds, so that the failures below still lead to SDL_Quit in the
    // destructor.
    sdlStarted = true;
    // Without a display SDL may fall back to its off-screen driver: a window nobody sees. Only
    // accept that when it was asked for (SDL_VIDEODRIVER=offscreen).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!SDL_strcmp(driver, "offscreen") || !SDL_strcmp(driver, "dummy")) && !(asked && *asked)) {
        error = "no display found (DISPLAY is not set)";
        return false;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    ttfStarted = true;
    return true;
}

bool SdlBackend::OpenWindow(const SdlOptions& options, std::string& error) {
#if !defined(__EMSCRIPTEN__)
    // A flat picture needs no depth or stencil buffer; without them Mesa's software renderer
    // fills plain textured rectangles on its fast path (see GlGround.h).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
#endif
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* sdlRenderer = CreateSdlRenderer(window, options.vsync, options.drawing);
    if (!sdlRenderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    // SDL's software renderer reports vsync without waiting for the display; only trust a GPU's.
    vsyncActive = options.vsync && SDL_GetRendererInfo(sdlRenderer, &info) == 0 &&
                  (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    renderer = std::make_unique<SdlRenderer>(sdlRenderer);
    return true;
}

SdlBackend::~SdlBackend() {
    renderer.reset();  // textures and fonts go before the window and the libraries
    if (window) SDL_DestroyWindow(window);
    if (ttfStarted) TTF_Quit();
    if (sdlStarted) SDL_Quit();
}

// The renderer is refreshed first because its output size is passed on to the translator. On a
// high-density display the two sizes differ: a 540 x 960 window may have 1080 x 1920 pixels.
void SdlBackend::SyncSizes() {
    renderer->SyncOutputSize();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    translator.SetWindowSizes(w, h, renderer->OutputWidth(), renderer->OutputHeight());
}

bool SdlBackend::PollEvents(InputState& input) {
    input.SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    SyncSizes();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) open = false;
        else if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(e);
        else if (IsFullscreenKey(e)) ToggleFullscreen();
        else if (!translator.Apply(e, input)) HandleAppEvent(e);
    }
    return open;
}

// F11, or Alt+Return, as desktop games and browsers do; the game does not see the key (Return
// alone starts the countdown).
bool SdlBackend::IsFullscreenKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const SDL_Scancode key = e.key.keysym.scancode;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (key != SDL_SCANCODE_F11 && !(alt && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER))) return false;
    return e.type == SDL_KEYDOWN && !e.key.repeat;
}

void SdlBackend::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Debug::LogWarning(std::string("could not change full screen: ") + SDL_GetError());
    SyncSizes();
}

bool SdlBackend::IsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlBackend::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            translator.ForgetFingers();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimized = false; break;
        case SDL_WINDOWEVENT_ENTER: translator.ForgetMousePosition(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: SyncSizes(); break;
        case SDL_WINDOWEVENT_EXPOSED: renderer->Invalidate(); break;  // the window lost its picture
        default: break;
    }
}

void SdlBackend::HandleAppEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background = true;
            translator.ForgetFingers();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: background = false; break;
        default: break;
    }
}

double SdlBackend::Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// True only when presenting alone holds the frame rate down to the target. The extra 1 absorbs
// rounded refresh rates: for a target of 60, displays at 60 or 61 Hz qualify, while 144 Hz needs
// the timer. An unknown rate (0) also falls back to the timer.
bool SdlBackend::VsyncPacesFrames(int targetFrameRate) const {
    if (!vsyncActive) return false;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return false;
    return mode.refresh_rate <= targetFrameRate + 1;
}

// One sleep to the moment (the kernel's timers wake within tens of microseconds); no spinning.
void SdlBackend::WaitUntil(double seconds) const {
    const double left = seconds - Seconds();
    if (left > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

void SdlBackend::PaceFrame(int targetFrameRate) {
    if (frameStats) {
        if (renderer->PresentedLastFrame()) ++framesShown;
        if (const double now = Seconds(); now >= nextStatsAt) {
            Debug::Log("frames shown: " + std::to_string(framesShown) + " at " + std::to_string(now) + " s");
            nextStatsAt = now + 1.0;
        }
    }
#ifdef __EMSCRIPTEN__
    return;  // the browser's animation callback paces the frames; waiting would block the page
#endif
    // Vsync waits only for a frame that was shown; an unchanged one is paced here.
    if (targetFrameRate <= 0 || (renderer->PresentedLastFrame() && VsyncPacesFrames(targetFrameRate))) return;
    const double period = 1.0 / targetFrameRate;
    const double now = Seconds();
    if (now < nextFrameAt) {
        WaitUntil(nextFrameAt);
        nextFrameAt += period;
    } else {
        // Late by less than a frame: keep the rhythm. Later than that: start a new one, never a burst.
        nextFrameAt = now - nextFrameAt < period ? nextFrameAt + period : now + period;
    }
}

// True means that SDL accepted the request, not that a page was shown.
bool SdlBackend::OpenUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace arc
