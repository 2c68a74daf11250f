/*
 * Turns swipes, keys and mouse movement into changes of one steering value. Each source works out
 * a signed change and passes it to Add, the one place that clamps.
 */
#include "race/RaceSteering.h"

#include <cmath>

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
    // At an arrow rotation of 90 degrees the angle is 0 and only delta.x counts: 100 units to the
    // right add 0.2.
    const float a = (arrowRotationDegrees - 90.0f) * DEG_TO_RAD;
    Add(std::cos(a) * delta.x * touchDampingFactor + std::sin(a) * delta.y * touchDampingFactor);
}

void RaceSteering::KeyStep(float horizontal, float vertical, float carRotationRadians) {
    const float k = std::fabs(turnValue) <= NEAR_STRAIGHT ? KEY_RATE_NEAR_STRAIGHT : KEY_RATE;
    Add((std::cos(carRotationRadians) * horizontal + std::sin(carRotationRadians) * vertical) * k);
}

void RaceSteering::MouseStep(float mouseX, float mouseY, float carRotationRadians) {
    Add(std::cos(carRotationRadians) * mouseX * MOUSE_FACTOR + std::sin(carRotationRadians) * mouseY * MOUSE_FACTOR);
}

void RaceSteering::SetTurnValue(float value) {
    turnValue = 0.0f;
    Add(value);
}

void RaceSteering::Add(float change) { turnValue = mathf::Clamp(turnValue + change, -1.0f, 1.0f); }

}  // namespace arc
