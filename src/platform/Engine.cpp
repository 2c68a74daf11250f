#include "platform/Engine.h"

#include <algorithm>

#include "platform/BackKey.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace arc {

namespace {
Engine* current = nullptr;
}

Engine::Engine(IBackend& b) : backend(b) {
    previous = current;
    current = this;
    Resources::SetRenderer(&backend.Renderer());
    Resources::SetAudioDevice(&backend.Audio());
}

Engine::~Engine() { current = previous; }

Engine* Engine::Current() { return current; }

bool Engine::RunOneFrame(float realDelta, FrameWork work) {
    InputState& input = Input::State();
    input.BeginFrame();
    if (!backend.PollEvents(input)) return false;
    const bool foreground = backend.IsForeground();
    if (foreground != wasForeground) {
        // In the background nothing moves; coming back does not make up for the lost time, so
        // the first frame back covers no time at all.
        backend.Audio().PauseAll(!foreground);
        if (!foreground) input.ReleaseAll();
        wasForeground = foreground;
        realDelta = 0.0f;
    }
    if (!foreground) realDelta = 0.0f;

    const int steps = Time::AdvanceFrame(realDelta);
    world.Join();
    // Pointer events first, so that fixed steps and updates of this frame see the same answer
    // to "is the pointer on a button".
    if (work == FrameWork::Everything) {
        for (auto& pass : inputPasses) pass();
        BackKey::Process(input);
    }
    for (auto& pass : servicePasses) pass();
    world.Join();
    RunFixedSteps(steps);
    world.UpdateAll();
    world.StepSequences();
    world.LateUpdateAll();
    backend.Audio().Update();
    world.CleanUp();
    world.ProcessSceneLoads();
    world.Join();
    if (work == FrameWork::Everything) Draw();
    ++framesRun;
    return !quitRequested;
}

void Engine::RunFixedSteps(int steps) {
    for (int i = 0; i < steps; ++i) {
        for (auto& pass : fixedStepPasses) pass();
        Time::BeginFixedStep();
        world.FixedUpdateAll();
        world.Physics().Step(Time::FIXED_DELTA_TIME);
        world.Physics().DispatchEvents();
        Time::EndFixedStep();
        world.CleanUp();
        world.Join();
    }
}

void Engine::Draw() {
    IRenderer& r = backend.Renderer();
    const Camera* camera = Camera::Main();
    r.BeginFrame(camera ? camera->backgroundColor : Color{0.08f, 0.1f, 0.14f, 1.0f});
    worldRenderer.Render(r);
    for (auto& pass : drawPasses) pass(r);
    r.EndFrame();
    Resources::FrameDrawn();
    if (!screenshotPath.empty()) {
        if (!r.SaveScreenshot(screenshotPath)) Debug::LogError("could not write the screenshot " + screenshotPath);
        screenshotPath.clear();
    }
}

int Engine::Run(int maxFrames) {
    double last = backend.Seconds();
    int frames = 0;
    while (maxFrames < 0 || frames < maxFrames) {
        backend.PaceFrame(Time::TargetFrameRate());
        const double now = backend.Seconds();
        // A stall (debugger, slow disk) must not turn into a burst of catch-up steps.
        const float delta = static_cast<float>(std::min(now - last, 0.25));
        last = now;
        if (!RunOneFrame(delta)) break;
        ++frames;
    }
    return frames;
}

}  // namespace arc
