/*
 * Moves the hand along a sine wave around a remembered rest place. The swipe flag is the lasting
 * state and the sequence only follows it, so either can be restarted from the other.
 */
#include "race/HandSwipeController.h"

#include <cmath>

#include "platform/GameObject.h"

namespace arc {

void HandSwipeController::Awake() {
    restPosition = transform().LocalPosition();
    restKnown = true;
}

void HandSwipeController::OnEnable() {
    // Hiding the hand ended its sequence; the parameter says whether to pick it up again.
    if (swipe) StartSequence("Swipe", Swipe());
}

void HandSwipeController::StartSwipeAnimation() {
    if (swipe) return;
    swipe = true;
    // A hidden hand only records the flag here; OnEnable starts the sequence later.
    if (IsActiveAndEnabled()) StartSequence("Swipe", Swipe());
}

void HandSwipeController::StopSwipeAnimation() {
    swipe = false;
    StopSequence("Swipe");
    // Before Awake has run, restPosition does not hold the scene's place yet.
    if (restKnown) transform().SetLocalPosition(restPosition);
}

Sequence HandSwipeController::Swipe() {
    float elapsed = 0.0f;
    while (true) {
        const float phase = swipePeriod > 0.0f ? 2.0f * PI * elapsed / swipePeriod : 0.0f;
        transform().SetLocalPosition({restPosition.x + swipeWidth * std::sin(phase), restPosition.y, restPosition.z});
        co_await NextFrame();
        // Wrapping keeps elapsed small and the sway seamless: with a period of 1.6, 1.59 + 0.02
        // becomes 0.01.
        elapsed = std::fmod(elapsed + Time::DeltaTime(), swipePeriod > 0.0f ? swipePeriod : 1.0f);
    }
}

}  // namespace arc
