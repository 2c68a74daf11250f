#include <gtest/gtest.h>

#include "platform/Input.h"

namespace arc {
namespace {

TEST(InputTest, AFingerGoesFromBeganToMovedToStationaryToEndedAndAway) {
    InputState s;
    s.BeginFrame();
    s.FingerDown(1, {100, 100});
    EXPECT_EQ(s.touches.at(0).phase, TouchPhase::Began);
    s.BeginFrame();
    s.FingerMove(1, {110, 95});
    EXPECT_EQ(s.touches.at(0).phase, TouchPhase::Moved);
    EXPECT_EQ(s.touches.at(0).deltaPosition, (Vec2{10, -5}));
    s.BeginFrame();
    EXPECT_EQ(s.touches.at(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(s.touches.at(0).deltaPosition, (Vec2{0, 0}));
    s.FingerUp(1, {110, 95});
    EXPECT_EQ(s.touches.at(0).phase, TouchPhase::Ended);
    s.BeginFrame();
    EXPECT_TRUE(s.touches.empty());
}

TEST(InputTest, AMoveInTheFrameOfThePressStillReadsAsBegan) {
    InputState s;
    s.BeginFrame();
    s.FingerDown(3, {0, 0});
    s.FingerMove(3, {5, 0});
    EXPECT_EQ(s.touches.at(0).phase, TouchPhase::Began);
}

TEST(InputTest, AQuickTapWithinOneFrameReadsAsBeganThenEndedInTheNextFrame) {
    InputState s;
    s.BeginFrame();
    s.FingerDown(3, {100, 200});
    s.FingerUp(3, {100, 200});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began) << "a race asking for a finger that just went down sees it";
    s.BeginFrame();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    s.BeginFrame();
    EXPECT_TRUE(s.touches.empty());
}

TEST(InputTest, VirtualButtonsAndAxesFollowTheirKeys) {
    InputState& s = Input::State();
    s = InputState{};
    s.BeginFrame();
    s.KeyDown(Key::Space);
    s.KeyDown(Key::Left);
    EXPECT_TRUE(Input::GetButtonDown("Stop"));
    EXPECT_TRUE(Input::GetButton("Stop"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    s.BeginFrame();
    EXPECT_FALSE(Input::GetButtonDown("Stop"));
    EXPECT_TRUE(Input::GetButton("Stop"));
    s.KeyDown(Key::Right);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    s.MouseMove({30, -20});
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    s = InputState{};
}

TEST(InputTest, AKeyTappedWithinOneFrameStillMovesItsAxisForThatFrame) {
    InputState& s = Input::State();
    s = InputState{};
    s.BeginFrame();
    s.KeyDown(Key::D);
    s.KeyUp(Key::D);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "a tap shorter than a frame steers once";
    s.BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "and only in that frame";
    s = InputState{};
}

TEST(InputTest, TheLeftMouseButtonOverAUiButtonIsNotStop) {
    InputState& s = Input::State();
    s = InputState{};
    s.BeginFrame();
    s.pointerOverUi = true;
    s.MouseButton(0, true);
    EXPECT_FALSE(Input::GetButtonDown("Stop"));
    s.pointerOverUi = false;
    s.BeginFrame();
    s.MouseButton(0, false);
    s.BeginFrame();
    s.MouseButton(0, true);
    EXPECT_TRUE(Input::GetButtonDown("Stop"));
    s = InputState{};
}

}  // namespace
}  // namespace arc
