#pragma once
// The two clocks of the game, kept apart by type.
//
// Game time is scaled and pausable: it stands still at time scale 0 and while the app is in the
// background. Physics, timers and timed sequences run on it. Real time always runs; only UI that
// must move while the game is frozen (a quit dialog's animation) reads it.
#include <compare>
#include <cstdint>

namespace arc {

struct GameSeconds {
    double value = 0.0;
    constexpr auto operator<=>(const GameSeconds&) const = default;
};
struct RealSeconds {
    double value = 0.0;
    constexpr auto operator<=>(const RealSeconds&) const = default;
};

class Time {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    static constexpr int MAX_CATCH_UP_STEPS = 8;
    static constexpr int DEFAULT_TARGET_FRAME_RATE = 60;

    // Seconds of game time since launch; stands still at time scale 0.
    static GameSeconds Now();
    static RealSeconds RealNow();
    // Game seconds the current frame covers (0 at time scale 0); inside a fixed step, the step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime() { return FIXED_DELTA_TIME; }
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static bool InFixedStep();
    // Fixed steps finished since launch (a step counts once its physics and events are done).
    static int64_t FixedStepsDone();

    // Only the frame loop moves the clocks. Returns the number of fixed steps this frame owes.
    static int AdvanceFrame(float realDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    // Back to launch state (tests).
    static void Reset();
};

}  // namespace arc
