/*
 * Makes an object grow and shrink between two scales, one step per frame. Both StartPulse forms
 * end in the same restart, the longer one after replacing the stored settings. The current scale
 * is kept in the transform and not in a variable, so other code that sets the scale also moves the
 * pulse.
 */
#include "presentation/PulsingSize.h"

#include "platform/GameObject.h"

namespace arc {

namespace {
constexpr const char* PULSE_SEQUENCE = "PulseSize";
}

void PulsingSize::StartPulse() {
    // Ends a running pulse, so that a restart begins again from originalScale.
    StopSequence(PULSE_SEQUENCE);
    StartSequence(PULSE_SEQUENCE, Pulse());
}

void PulsingSize::StartPulse(float orgScale, float miniScale, float maxiScale, float scalePerTime) {
    originalScale = orgScale;
    minScale = miniScale;
    maxScale = maxiScale;
    deltaScalePerTime = scalePerTime;
    StartPulse();
}

void PulsingSize::StopPulse() {
    StopSequence(PULSE_SEQUENCE);
    // Without this the object would keep whatever size the pulse had reached.
    ApplyScale(originalScale);
}

// Scales x and y alike and sets z to 1, so an uneven scale set before is lost.
void PulsingSize::ApplyScale(float scale) { transform().SetLocalScale({scale, scale, 1.0f}); }

Sequence PulsingSize::Pulse() {
    ApplyScale(originalScale);
    for (;;) {
        bool moved = false;
        while (transform().LocalScale().x < maxScale) {
            co_await NextFrame();
            // The step follows the frame time: at 0.5 per second, a frame of 0.1 seconds adds
            // 0.05. The last step can pass the limit by less than one step, as nothing clamps it.
            ApplyScale(transform().LocalScale().x + Time::DeltaTime() * deltaScalePerTime);
            moved = true;
        }
        while (transform().LocalScale().x > minScale) {
            co_await NextFrame();
            ApplyScale(transform().LocalScale().x - Time::DeltaTime() * deltaScalePerTime);
            moved = true;
        }
        // A range with nothing to move through (minimum above maximum) still waits a frame.
        if (!moved) co_await NextFrame();
    }
}

}  // namespace arc
