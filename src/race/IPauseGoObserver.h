#pragma once
// What a race director tells the car: stand still, or drive on the arc of a steering value.

namespace arc {

class IPauseGoObserver {
public:
    virtual ~IPauseGoObserver() = default;

    virtual void CarPaused() = 0;
    // Drive with steering `turn` (positive turns left, counter-clockwise; 0 straight ahead).
    // `radialSpeed` is not used: every caller passes 0 and the car keeps its own speed.
    virtual void CarGo(float radialSpeed, float turn) = 0;
};

}  // namespace arc
