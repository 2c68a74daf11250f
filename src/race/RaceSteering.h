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
    // Change of the steering value per canvas unit of swipe.
    static constexpr float touchDampingFactor = 0.002f;
    static constexpr float MOUSE_FACTOR = 0.1f;
    static constexpr float KEY_RATE = 0.01f;
    // Close to straight (|turnValue| at most NEAR_STRAIGHT) keys steer at half the rate.
    static constexpr float KEY_RATE_NEAR_STRAIGHT = 0.005f;
    static constexpr float NEAR_STRAIGHT = 0.1f;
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
    // Raw axis values; carRotationRadians is the car's world rotation.
    void KeyStep(float horizontal, float vertical, float carRotationRadians);
    void MouseStep(float mouseX, float mouseY, float carRotationRadians);
    // Sets the value outright (clamped): replays and tests.
    void SetTurnValue(float value);

    // The value the car and the arrow take.
    float CarTurn() const { return -turnValue; }

private:
    void Add(float change);
};

}  // namespace arc
