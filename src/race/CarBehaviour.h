#pragma once
// The car: drives at constant speed straight ahead or on a circle whose radius follows from the
// steering value (CircleHelper), in fixed physics steps, and is paused and started by the race
// directors.
//
// The car's object carries a Rigidbody2D and a box Collider2D, so that the obstacles, finish
// lines, midway gates and flags of the course hear it; its child 1 is its shadow. Before the
// first frame the car puts itself at the start pose of the running race
// (RaceDirectorSwitcher::GetCourseCarSetting), paused and heading straight.
//
// Arc state: the car stands at (imaginaryX, imaginaryY) = radius x (cos radians, sin radians)
// relative to the centre of its turning circle; the centre is never stored, so a new circle
// always starts where the car stands. It persists across pauses and straight stretches.
// All arithmetic is in 32-bit floats, in the order written in CarBehaviour.cpp.
#include "platform/Component.h"
#include "platform/Math.h"
#include "race/IPauseGoObserver.h"

namespace arc {

class CarBehaviour : public Component, public IPauseGoObserver {
public:
    // World units per second along the path; the editor value, replaced by the course's speed
    // when that is above 0.
    float radialSpeed = 5.0f;
    // The steering value as the car uses it (the director passes the negated player value).
    float turn = 0.0f;
    // The last non-zero turn: its sign says on which side of the car the turning circle lies.
    float lastTurn = 0.0f;
    float radians = 0.0f;
    float radius = 0.0f;
    float circumference = 0.0f;
    float imaginaryX = 0.0f;
    float imaginaryY = 0.0f;
    bool isPaused = true;

    void CarPaused() override;
    // Starts moving with steering `turn`; a change of turning direction puts the circle on the
    // other side of the car (sign(0) counts as positive, so the first right turn flips it once).
    void CarGo(float radialSpeed, float turn) override;
    // Moves on with the current turn.
    void CarUnpaused();
    // Puts the car at the race's start pose, paused, and takes the race's speed if it has one.
    void SetCarToStartPosition();
    float GetRadians() const { return radians; }
    // Keeps the shadow (child 1) at the world offset (0.05, -0.05) whatever the heading.
    void UpdateCarShadow();

    // 1 for 0 and above, -1 below: the side rule of the turning circle.
    static float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void SetCircle(float newRadius);
    void RotateBy(float degrees);
    // One step of length d: the displacement, with the arc state and the heading moved on.
    Vec2 StepOnCircle(float d);
    Vec2 StepStraight(float d) const;
};

}  // namespace arc
