#pragma once
// The frame loop: one function, RunOneFrame, that a desktop loop, a browser's animation
// callback, a headless run and a test all call.
//
// One frame, in this order:
//   input events; the clocks advance (at most 8 fixed steps owed);
//   join point (Start of new components); pointer events to the UI; the back key; service
//   replies; join point;
//   each fixed step: FixedUpdate, physics step, contact and trigger events, clean-up, join;
//   Update; timed sequences; LateUpdate;
//   clean-up (destroyed objects freed); scene loads asked for this frame;
//   drawing (world under the main camera, then the UI canvases); screenshot if asked for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/World.h"
#include "platform/WorldDrawing.h"

namespace arc {

class Engine {
public:
    explicit Engine(IBackend& backend);
    ~Engine();

    static Engine* Current();

    World& GetWorld() { return world; }
    IBackend& Backend() { return backend; }

    // What a frame does besides the game itself.
    enum class FrameWork {
        Everything,      // pointer events to the UI, services, the game, drawing
        SimulationOnly,  // services and the game: no pointer events, nothing drawn (fast headless races)
    };
    // Runs one frame that covers `realDelta` seconds (the time since the previous frame).
    // False when the player asked to quit.
    bool RunOneFrame(float realDelta, FrameWork work = FrameWork::Everything);
    // Runs frames until the window closes or `maxFrames` have run (-1: no limit), timing them
    // with the backend's clock.
    int Run(int maxFrames = -1);

    // Draws the world and the UI into the backend's renderer (also called by RunOneFrame).
    void Draw();
    // A screenshot of the next drawn frame is written there (PNG).
    void RequestScreenshot(std::string path) { screenshotPath = std::move(path); }
    // Extra drawing passes after the world (the UI registers itself here).
    void AddDrawPass(std::function<void(IRenderer&)> pass) { drawPasses.push_back(std::move(pass)); }
    // Work run once per frame before the fixed steps: the UI's pointer event dispatch (input
    // passes, skipped in a simulation-only frame) and the delivery of the platform services'
    // replies (service passes, always run).
    void AddInputPass(std::function<void()> pass) { inputPasses.push_back(std::move(pass)); }
    void AddServicePass(std::function<void()> pass) { servicePasses.push_back(std::move(pass)); }
    // Runs before each fixed step, ahead of every component's FixedUpdate (a page's test drives
    // a replay through it, one step at a time as the headless replay player does).
    void AddFixedStepPass(std::function<void()> pass) { fixedStepPasses.push_back(std::move(pass)); }
    void Quit() { quitRequested = true; }
    int64_t FramesRun() const { return framesRun; }

private:
    void RunFixedSteps(int steps);

    IBackend& backend;
    World world;
    WorldRenderer worldRenderer;
    std::vector<std::function<void(IRenderer&)>> drawPasses;
    std::vector<std::function<void()>> inputPasses;
    std::vector<std::function<void()>> servicePasses;
    std::vector<std::function<void()>> fixedStepPasses;
    std::string screenshotPath;
    bool quitRequested = false;
    bool wasForeground = true;
    int64_t framesRun = 0;
    Engine* previous = nullptr;
};

}  // namespace arc
