#pragma once
// The radius of the arc a steering value drives; shared by the car and the direction arrow.

namespace arc {

class CircleHelper {
public:
    static constexpr float MIN_TURN_RADIUS = 2.0f;

    // a = |turnValue| x 0.2 + 0.0001, radius = (1 / a + MIN_TURN_RADIUS) - 5, in single precision:
    // a full turn gives just under MIN_TURN_RADIUS and the radius grows without limit towards
    // straight driving. The sign of the value does not matter.
    static float CalculateRadiusFromTurnValue(float turnValue);
};

}  // namespace arc
