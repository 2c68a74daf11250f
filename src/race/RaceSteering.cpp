#include "race/RaceSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/Trig.h"

namespace arc {

void RaceSteering::Reset() {
    turnValue = 0.0f;
    touchTurnEvents.clear();
}

std::optional<Vec2> RaceSteering::Delay(const Touch& finger) {
    touchTurnEvents.push_back({finger.phase, finger.deltaPosition});
    if (touchTurnEvents.size() <= DELAY) return std::nullopt;
    const TouchSnapshot oldest = touchTurnEvents.front();
    // Removed whatever its phase, so a resting report also leaves the line but yields no step.
    // With DELAY at 2, the third report releases the first.
    touchTurnEvents.pop_front();
    if (oldest.phase != TouchPhase::Moved) return std::nullopt;
    return oldest.deltaPosition;
}

void RaceSteering::SwipeStep(Vec2 delta, float arrowRotationDegrees) {
    const float a = (arrowRotationDegrees - 90.0f) * DEG_TO_RAD;
    Add(trig::Cos(a) * delta.x * touchDampingFactor + trig::Sin(a) * delta.y * touchDampingFactor);
}

void RaceSteering::KeyStep(float direction, bool pressedNow, float seconds, bool fine) {
    const float step = pressedNow ? (fine ? FINE_KEY_TAP_STEP : KEY_TAP_STEP) : (fine ? FINE_KEY_RATE : KEY_RATE) * seconds;
    if (direction != 0.0f) {
        Add(direction * step);
        return;
    }
    // Back towards straight ahead: stops there.
    turnValue = turnValue > 0.0f ? std::max(0.0f, turnValue - step) : std::min(0.0f, turnValue + step);
}

void RaceSteering::MouseStep(Vec2 delta, float carRotationRadians, bool fine) {
    const float a = carRotationRadians;
    const float factor = MOUSE_PER_CANVAS_UNIT * (fine ? FINE_MOUSE_SHARE : 1.0f);
    Add((trig::Cos(a) * delta.x + trig::Sin(a) * delta.y) * factor);
}

void RaceSteering::SetTurnValue(float value) {
    turnValue = 0.0f;
    Add(value);
}

void RaceSteering::Add(float change) { turnValue = mathf::Clamp(turnValue + change, -1.0f, 1.0f); }

}  // namespace arc
