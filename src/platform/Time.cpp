#include "platform/Time.h"

#include <algorithm>

namespace arc {

namespace {
struct Clocks {
    double gameNow = 0.0;
    double realNow = 0.0;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    double accumulator = 0.0;
    int64_t frames = 0;
    int targetFrameRate = Time::DEFAULT_TARGET_FRAME_RATE;
    bool inFixedStep = false;
    int64_t fixedStepsDone = 0;
};
Clocks& C() {
    static Clocks clocks;
    return clocks;
}
}  // namespace

GameSeconds Time::Now() { return {C().gameNow}; }
RealSeconds Time::RealNow() { return {C().realNow}; }
float Time::DeltaTime() { return C().inFixedStep ? FIXED_DELTA_TIME : C().delta; }
float Time::UnscaledDeltaTime() { return C().unscaledDelta; }
float Time::TimeScale() { return C().scale; }
void Time::SetTimeScale(float scale) { C().scale = std::max(0.0f, scale); }
int64_t Time::FrameCount() { return C().frames; }
int Time::TargetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { C().targetFrameRate = framesPerSecond; }
bool Time::InFixedStep() { return C().inFixedStep; }
int64_t Time::FixedStepsDone() { return C().fixedStepsDone; }

int Time::AdvanceFrame(float realDelta) {
    Clocks& c = C();
    realDelta = std::max(0.0f, realDelta);
    ++c.frames;
    c.unscaledDelta = realDelta;
    c.realNow += realDelta;
    c.delta = realDelta * c.scale;
    // Game time moves frame by frame; the fixed steps run on the same scaled time through the
    // accumulator, so physics and game-time waits freeze and resume together.
    c.gameNow += c.delta;
    c.accumulator += c.delta;
    int steps = 0;
    while (c.accumulator >= FIXED_DELTA_TIME - 1e-9 && steps < MAX_CATCH_UP_STEPS) {
        c.accumulator -= FIXED_DELTA_TIME;
        ++steps;
    }
    // A slow device slows down instead of spiralling: time the steps could not catch up is dropped.
    if (steps == MAX_CATCH_UP_STEPS && c.accumulator > FIXED_DELTA_TIME) c.accumulator = 0.0;
    return steps;
}

void Time::BeginFixedStep() { C().inFixedStep = true; }
void Time::EndFixedStep() {
    C().inFixedStep = false;
    ++C().fixedStepsDone;
}

void Time::Reset() { C() = Clocks{}; }

}  // namespace arc
