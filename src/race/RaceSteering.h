#pragma once
// The player's steering value and how input changes it, shared by every race director.
//
// turnValue lies in [-1, 1]; positive turns right (clockwise). The car and the direction arrow
// are always given the negated value. Each step adds a change and clamps the result.
//
// Swipes pass through a delay line of touch snapshots, so the arrow follows the finger two
// reports late: a finger that rests (Stationary, fed once a frame) lets the held-back moves
// through on the next frames, while a lift or a new press (Ended, Began) drops them. The delay
// line only decides which movements become steps; the caller applies them with SwipeStep, after
// reading the arrow's current rotation, and then does its after-step work (redraw the arrow,
// hide the swipe hint, move the camera).
#include <deque>
#include <optional>

#include "platform/Input.h"
#include "platform/Math.h"

namespace arc {

class RaceSteering {
public:
    // Change of the steering value per canvas unit of swipe: the whole range (-1 to 1) takes
    // 1000 units, almost the canvas's width, which on a phone is a thumb's sweep.
    static constexpr float touchDampingFactor = 0.002f;
    // The mouse, dragged with the left button held, is measured across the car (a drag to the
    // car's right steers right), in straight lines as a hand on a desk moves; the whole range
    // takes half the canvas's width (540 units), so straight ahead to the tightest circle is a
    // quarter of the window at any window size.
    static constexpr float MOUSE_PER_CANVAS_UNIT = 2.0f / 540.0f;
    // Keys: a press moves the arrow at once by a visible step, and a held key moves it on at a
    // steady rate (per second of game time), the same at any frame rate.
    static constexpr float KEY_TAP_STEP = 0.04f;
    static constexpr float KEY_RATE = 0.8f;
    // With Shift held, mouse and keys steer finely.
    static constexpr float FINE_MOUSE_SHARE = 0.25f;
    static constexpr float FINE_KEY_TAP_STEP = 0.01f;
    static constexpr float FINE_KEY_RATE = 0.15f;
    static constexpr size_t DELAY = 2;

    struct TouchSnapshot {
        TouchPhase phase = TouchPhase::Began;
        Vec2 deltaPosition;
    };

    float turnValue = 0.0f;
    std::deque<TouchSnapshot> touchTurnEvents;

    // Straight ahead, empty delay line (a new race or a new run).
    void Reset();
    void ClearDelayLine() { touchTurnEvents.clear(); }

    // A finger's report enters the delay line: a moving finger's on every drag report, a resting
    // finger's once a frame. Once more than DELAY reports wait, the oldest falls out; its
    // movement is returned for a swipe step when it was a move.
    std::optional<Vec2> Delay(const Touch& finger);

    // The swipe measured across the arrow near its tip: arrowRotationDegrees is the world
    // rotation of the arrow part the director watches.
    void SwipeStep(Vec2 delta, float arrowRotationDegrees);
    // A steering key held: direction +1 steers right, -1 left, 0 back towards straight ahead
    // (never past it). pressedNow: the key went down in this frame (a tap's step); otherwise
    // the steady rate over `seconds`.
    void KeyStep(float direction, bool pressedNow, float seconds, bool fine);
    // A mouse drag of `delta` canvas units, measured across the car (its world rotation).
    void MouseStep(Vec2 delta, float carRotationRadians, bool fine);
    // Sets the value outright (clamped): replays and tests.
    void SetTurnValue(float value);

    // The value the car and the arrow take.
    float CarTurn() const { return -turnValue; }

private:
    void Add(float change);
};

}  // namespace arc
