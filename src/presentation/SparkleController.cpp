/*
 * Start hides the picture, then hands it to one endless coroutine that keeps the fade level in a
 * local variable and pushes it out through SpriteTarget on each frame of a fade.
 */
#include "presentation/SparkleController.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "presentation/SpriteTarget.h"

namespace arc {

void SparkleController::Start() {
    const SpriteTarget target(gameObject());
    if (!target.Exists()) {
        Debug::LogError("SparkleController on '" + gameObject().Name() + "' has no sprite renderer or image");
        return;
    }
    target.SetVisible(false);
    StartSequence("Sparkle", Sparkle());
}

Sequence SparkleController::Sparkle() {
    const SpriteTarget target(gameObject());
    co_await WaitSeconds(Random::Range(0.0f, maxStartDelay));
    float alpha = 0.0f;
    target.SetAlpha(alpha);
    target.SetVisible(true);
    for (;;) {
        while (alpha < 1.0f) {
            co_await NextFrame();
            // The clamp lets the loop end exactly at 1: at 2 per second, frames of 0.2 s give 0.4,
            // 0.8 and then 1 instead of 1.2.
            alpha = std::min(1.0f, alpha + Time::DeltaTime() * deltaAlphaPerTime);
            target.SetAlpha(alpha);
        }
        co_await WaitSeconds(sparkleTime);
        while (alpha > 0.0f) {
            co_await NextFrame();
            alpha = std::max(0.0f, alpha - Time::DeltaTime() * deltaAlphaPerTime);
            target.SetAlpha(alpha);
        }
        co_await WaitSeconds(notSparkleTime);
    }
}

}  // namespace arc
