#pragma once
// Makes an object grow and shrink: its x and y scale go from originalScale up to maxScale, down
// to minScale and back, deltaScalePerTime per second of game time, until StopPulse.
//
// StartPulse() pulses with the fields as set in the scene; the four-argument form sets them
// first. Either (re)starts from originalScale (z scale 1). The direction turns on the x scale.
// StopPulse ends the pulse and sets the scale to (originalScale, originalScale, 1).
#include "platform/Component.h"

namespace arc {

class PulsingSize : public Component {
public:
    float originalScale = 1.0f;
    float maxScale = 1.12f;
    float minScale = 1.0f;
    float deltaScalePerTime = 0.16f;  // scale per second

    void StartPulse();
    void StartPulse(float orgScale, float miniScale, float maxiScale, float scalePerTime);
    void StopPulse();

private:
    void ApplyScale(float scale);
    Sequence Pulse();
};

}  // namespace arc
