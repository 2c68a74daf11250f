/*
 * Moves the opacity of an image or label up and down between two limits, one step per frame.
 * StartPulse stores the settings and launches Pulse as a named sequence, and StopPulse ends it by
 * the same name. The sequence reads the limits and speed from the public fields on every step, so
 * changing them takes effect in a running pulse.
 */
#include "presentation/PulsingAlpha.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace arc {

namespace {
constexpr const char* PULSE_SEQUENCE = "PulseAlpha";
}

void PulsingAlpha::StartPulse(float orgAlpha, float miniAlpha, float maxiAlpha, float alphaPerTime, bool isImage) {
    originalAlpha = orgAlpha;
    minAlpha = miniAlpha;
    maxAlpha = maxiAlpha;
    deltaAlphaPerTime = alphaPerTime;
    alphaForImage = isImage;
    // Ends the earlier pulse even when the new target turns out to be missing.
    StopSequence(PULSE_SEQUENCE);
    // Target reads alphaForImage, so the fields must be stored before this check.
    if (!Target()) {
        Debug::LogError("PulsingAlpha on '" + gameObject().Name() + "' has no " + (isImage ? "image" : "text label"));
        return;
    }
    StartSequence(PULSE_SEQUENCE, Pulse());
}

void PulsingAlpha::StopPulse() {
    StopSequence(PULSE_SEQUENCE);
    // Applied after the stop, so the pulse cannot overwrite it.
    ApplyAlpha(originalAlpha);
}

Graphic* PulsingAlpha::Target() const {
    // Image and Text are different pointer types, so one branch is cast to give the expression
    // their common base.
    return alphaForImage ? static_cast<Graphic*>(GetComponent<Image>()) : GetComponent<Text>();
}

void PulsingAlpha::ApplyAlpha(float alpha) const {
    if (Graphic* target = Target()) target->color = target->color.WithAlpha(mathf::Clamp01(alpha));
}

Sequence PulsingAlpha::Pulse() {
    // The running value is kept here unclamped, and only the shown alpha is clamped. From 0.95 at
    // speed 1, a frame of 0.1 seconds gives 1.05, shown as 1, and the way down starts from 1.05.
    float alpha = originalAlpha;
    ApplyAlpha(alpha);
    for (;;) {
        bool moved = false;
        // Skipped when the start is already at the maximum: with the default 1.0 for both, the
        // pulse begins by fading.
        while (alpha < maxAlpha) {
            co_await NextFrame();
            alpha += Time::DeltaTime() * deltaAlphaPerTime;
            ApplyAlpha(alpha);
            moved = true;
        }
        while (alpha > minAlpha) {
            co_await NextFrame();
            alpha -= Time::DeltaTime() * deltaAlphaPerTime;
            ApplyAlpha(alpha);
            moved = true;
        }
        // A range with nothing to move through (minimum above maximum) still waits a frame.
        if (!moved) co_await NextFrame();
    }
}

}  // namespace arc
