/*
 * Feeds frame times to the static game clock and checks the fixed steps it owes, the effect of the
 * time scale, and the stop while the app is in the background. The clock is shared by the whole
 * process, so a test resets it first, directly or by building a TestEngine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Time.h"

namespace arc {
namespace {

struct StepCase {
    const char* what;
    std::vector<float> frames;
    std::vector<int> steps;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, FrameTimesOweTheseFixedSteps) {
    Time::Reset();
    std::vector<int> steps;
    for (float f : GetParam().frames) steps.push_back(Time::AdvanceFrame(f));
    EXPECT_EQ(steps, GetParam().steps) << GetParam().what;
}

// A step is 0.02 s and the remainder carries over: 0.015 s owes none, 0.03 s owes one and leaves
// 0.01, then 0.025 s owes one and leaves 0.005. The 0.5 s frame would owe 25 steps; after the cap
// of 8 the next 0.02 s owes just one, so no backlog is kept.
INSTANTIATE_TEST_SUITE_P(
    Accumulator, FixedStepTest,
    ::testing::Values(StepCase{"60 fps: five steps in a tenth of a second", {1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f},
                               {0, 1, 1, 1, 1, 1}},
                      StepCase{"exactly one step", {0.02f, 0.02f, 0.02f}, {1, 1, 1}},
                      StepCase{"30 fps", {1 / 30.f, 1 / 30.f, 1 / 30.f}, {1, 2, 2}},
                      StepCase{"a long frame is capped at 8 steps and the rest dropped", {0.5f, 0.02f}, {8, 1}},
                      StepCase{"zero-length frames", {0.0f, 0.0f}, {0, 0}},
                      StepCase{"remainders add up", {0.015f, 0.015f, 0.015f, 0.015f}, {0, 1, 1, 1}}));

TEST(TimeScaleTest, ScaleZeroFreezesGameTimeAndFixedStepsButNotRealTime) {
    Time::Reset();
    Time::SetTimeScale(0.0f);
    EXPECT_EQ(Time::AdvanceFrame(0.5f), 0);
    EXPECT_EQ(Time::Now().value, 0.0);
    EXPECT_DOUBLE_EQ(Time::RealNow().value, 0.5);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(Time::AdvanceFrame(0.02f), 1);
    Time::Reset();
}

}  // namespace
}  // namespace arc

#include "TestWorld.h"

namespace arc {
namespace {

TEST(BackgroundTest, TheGameClockStandsStillInTheBackgroundAndResumesWithoutAJump) {
    test::TestEngine t;
    t.world().CreateScene("S");
    t.Frames(10, 0.02f);
    const double before = Time::Now().value;
    t.backend.foreground = false;
    // One second of frames that the game clock must not count.
    t.Frames(50, 0.02f);
    EXPECT_EQ(Time::Now().value, before);
    t.backend.foreground = true;
    t.Frame(5.0f);  // the loop's first delta after a long pause
    // The whole 5 s delta is discarded; the frame after it counts in full again.
    EXPECT_EQ(Time::Now().value, before);
    t.Frame(0.02f);
    EXPECT_NEAR(Time::Now().value, before + 0.02, 1e-9);
}

}  // namespace
}  // namespace arc
