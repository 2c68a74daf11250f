/*
 * Checks in Start that the object has something to draw on, then runs a sequence that waits and
 * swaps pictures in an endless loop.
 */
#include "presentation/AnimatedSprite.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "presentation/SpriteTarget.h"

namespace arc {

void AnimatedSprite::Start() {
    if (!SpriteTarget(gameObject()).Exists()) {
        Debug::LogError("AnimatedSprite on '" + gameObject().Name() + "' has no sprite renderer or image");
        return;
    }
    StartSequence("Animate", Animate());
}

Sequence AnimatedSprite::Animate() {
    const SpriteTarget target(gameObject());
    co_await WaitSeconds(initDelay);
    // Without this, the loop below would spin forever without reaching a wait.
    if (sprites.empty()) co_return;
    for (;;) {
        for (const Sprite* sprite : sprites) {
            target.SetSprite(sprite);
            co_await WaitSeconds(animationLength);
        }
    }
}

}  // namespace arc
