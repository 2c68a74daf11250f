#pragma once
// Reading the player's touches, virtual buttons and axes for the race: what every director does
// with them while the car stands (steering, pinch, look-around drags) and the questions it asks
// in its other states. The directors decide by their own state which of these apply; each
// steering step is followed by RaceControls::AfterSteeringStep.
//
// Touch devices (RaceControls::steering holds the delay line):
//   one finger moving        steers through the delay line, or drags the view in look-around mode
//   one finger down or up    drops the held-back moves
//   two fingers, one moving  pinch zoom and two-finger pan
//   one finger resting       (once a frame) lets the held-back moves through
// Without touch: Left / Right (A / D) steer left and right from the car's own seat, Up (W) back
// towards straight ahead: a press steps at once, a held key moves on at a steady rate; "Stop"
// (the left button) held with the mouse moving steers by mouse, measured across the car. Shift
// held steers finely. See RaceSteering for the rates.
#include "platform/Input.h"
#include "race/RaceControls.h"

namespace arc {

class RaceSteeringInput {
public:
    static constexpr float AXIS_THRESHOLD = 0.2f;
    static constexpr float MOUSE_THRESHOLD = 0.001f;

    explicit RaceSteeringInput(RaceControls& controls) : controls(controls) {}

    // Per frame, while the car stands: a single resting finger feeds the delay line (touch
    // devices, look-around off).
    void FlushRestingFinger();
    // A touch event while the car stands.
    void OnStoppedTouch();
    // An input event without touch while the car stands; true when "Drive" went down (the caller
    // restarts the car), else the keys or the mouse may have steered.
    bool OnStoppedKeys();
    // While the car stands: a touch steers (touch devices), or the keys and mouse steer; true
    // when "Drive" went down without touch (the caller restarts the car).
    bool OnStoppedInput() {
        if (Input::TouchSupported()) {
            OnStoppedTouch();
            return false;
        }
        return OnStoppedKeys();
    }
    // Before the start (the flyover, a replay of the others' times): the player asks to cut it
    // short (any touch on touch devices, else "Stop" or "Drive" going down).
    static bool SkipAsked() { return Input::TouchSupported() ? AnyFinger() : StopOrDriveDown(); }
    // While the car drives: the player asks to stop (a new first touch on touch devices, else
    // "Stop" or the horizontal axis). The caller checks that a turn is left.
    static bool StopAsked() { return Input::TouchSupported() ? FirstFingerBegan() : StopKeysDown(); }
    // In look-around mode one moving finger, or the mouse with the left button held, drags the
    // view like a map (waiting at the start and while stopped; the keys do not steer then).
    void DragInLookAround();
    // Without touch: in look-around mode, the mouse moving with "Stop" held (the left button
    // pressed over the race) drags the view as a finger would.
    void DragInLookAroundWithMouse();

    static bool AnyFinger() { return Input::TouchCount() > 0; }
    // At least one finger touches and the first one has just gone down.
    static bool FirstFingerBegan();
    // "Stop" or "Drive" went down in this frame.
    static bool StopOrDriveDown();
    // "Stop" went down in this frame or |"Horizontal"| > 0.2: a stop without touch.
    static bool StopKeysDown();

private:
    void Swipe(Vec2 delta);
    // A steering key went down in this frame.
    static bool SteeringKeyDown();
    // The world rotation of the arrow part the steering watches (90 without an arrow).
    float ArrowRotation() const;
    RaceControls& controls;
};

}  // namespace arc
