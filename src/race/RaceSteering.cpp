#include "race/RaceSteering.h"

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
    touchTurnEvents.pop_front();
    if (oldest.phase != TouchPhase::Moved) return std::nullopt;
    return oldest.deltaPosition;
}

void RaceSteering::SwipeStep(Vec2 delta, float arrowRotationDegrees) {
    const float a = (arrowRotationDegrees - 90.0f) * DEG_TO_RAD;
    Add(trig::Cos(a) * delta.x * touchDampingFactor + trig::Sin(a) * delta.y * touchDampingFactor);
}

void RaceSteering::KeyStep(float horizontal, float vertical, float carRotationRadians) {
    const float k = std::fabs(turnValue) <= NEAR_STRAIGHT ? KEY_RATE_NEAR_STRAIGHT : KEY_RATE;
    Add((trig::Cos(carRotationRadians) * horizontal + trig::Sin(carRotationRadians) * vertical) * k);
}

void RaceSteering::MouseStep(float mouseX, float mouseY, float carRotationRadians) {
    Add(trig::Cos(carRotationRadians) * mouseX * MOUSE_FACTOR + trig::Sin(carRotationRadians) * mouseY * MOUSE_FACTOR);
}

void RaceSteering::SetTurnValue(float value) {
    turnValue = 0.0f;
    Add(value);
}

void RaceSteering::Add(float change) { turnValue = mathf::Clamp(turnValue + change, -1.0f, 1.0f); }

}  // namespace arc
