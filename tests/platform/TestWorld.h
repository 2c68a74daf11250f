#pragma once
// A headless engine for one test: its own world, clocks from zero, an empty component registry
// entry set for the test's own component types.
#include <memory>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"

namespace arc::test {

struct TestEngine {
    HeadlessBackend backend;
    std::unique_ptr<Engine> engine;

    TestEngine() {
        Time::Reset();
        engine = std::make_unique<Engine>(backend);
    }
    World& world() { return engine->GetWorld(); }
    void Frame(float dt = 1.0f / 60.0f) { engine->RunOneFrame(dt); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
};

}  // namespace arc::test
