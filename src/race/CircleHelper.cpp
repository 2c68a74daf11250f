/*
 * Turns steering strength into a radius; the added 0.0001 keeps turn 0 finite, at about 9997.
 */
#include "race/CircleHelper.h"

#include <cmath>

namespace arc {

float CircleHelper::CalculateRadiusFromTurnValue(float turnValue) {
    const float a = std::fabs(turnValue) * 0.2f + 0.0001f;
    return (1.0f / a + MIN_TURN_RADIUS) + (-5.0f);
}

}  // namespace arc
