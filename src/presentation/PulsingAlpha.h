#pragma once
// Makes an image or a text label on the same object breathe: its opacity goes up to maxAlpha and
// down to minAlpha and back, deltaAlphaPerTime per second of game time, until StopPulse.
//
//   label->GetComponent<PulsingAlpha>()->StartPulse(1.0f, 0.5f, 1.0f, 1.0f, false);
//
// StartPulse stores its arguments and (re)starts from orgAlpha: first up while below the maximum,
// then down while above the minimum, and so on; a start above the maximum therefore falls to the
// minimum first. The colour is kept; only its alpha changes (shown clamped to 0..1). StopPulse
// ends the pulse and shows originalAlpha.
#include "platform/Component.h"

namespace arc {

class Graphic;

class PulsingAlpha : public Component {
public:
    float originalAlpha = 1.0f;
    float maxAlpha = 1.0f;
    float minAlpha = 0.5f;
    float deltaAlphaPerTime = 1.0f;  // alpha per second
    bool alphaForImage = false;       // pulse the Image (true) or the Text label (false)

    void StartPulse(float orgAlpha, float miniAlpha, float maxiAlpha, float alphaPerTime, bool isImage);
    void StopPulse();

private:
    Graphic* Target() const;
    void ApplyAlpha(float alpha) const;
    Sequence Pulse();
};

}  // namespace arc
