#include "race/OutOfTurnsWatch.h"

#include <cmath>

#include "platform/Math.h"

namespace arc {

void OutOfTurnsWatch::Restart(float headingRadians) {
    degreesTurned = 0.0f;
    lastDegrees = headingRadians * RAD_TO_DEG;
}

bool OutOfTurnsWatch::Step(float headingRadians, int turnsLeft) {
    const float now = headingRadians * RAD_TO_DEG;
    float change = std::fmod(now - lastDegrees, 360.0f);
    if (change > 180.0f) change -= 360.0f;
    if (change < -180.0f) change += 360.0f;
    degreesTurned += change;
    lastDegrees = now;
    return turnsLeft == 0 && std::fabs(degreesTurned) >= FULL_CIRCLE_DEGREES;
}

}  // namespace arc
