/*
 * Alternates a flag between two sprites until something enters its trigger area, then plays the
 * sound, calls the shared callback and hides the flag.
 */
#include "race/FlagController.h"

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/WorldDrawing.h"
#include "presentation/AudioHandler.h"

namespace arc {

void (*FlagController::onFlagCollected)() = nullptr;

void FlagController::Start() {
    // Animate reads sprites 0 and 1, so a shorter list must not start it.
    if (animationSprites.size() >= 2) StartSequence("Animate", Animate());
}

Sequence FlagController::Animate() {
    SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) co_return;
    for (;;) {
        renderer->sprite = animationSprites[0];
        co_await WaitSeconds(FRAME_SECONDS);
        renderer->sprite = animationSprites[1];
        co_await WaitSeconds(FRAME_SECONDS);
    }
}

void FlagController::OnTriggerEnter(Collider2D&) {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlaySoundEffect(collectJingle, 1.0f);
    // One static callback serves all flags; null means nobody is listening.
    if (onFlagCollected) onFlagCollected();
    // Animate loops without end, so it has to be stopped from outside.
    StopSequence("Animate");
    // With its trigger area off the flag hears no further entry: it is counted once.
    if (SpriteRenderer* renderer = GetComponent<SpriteRenderer>()) renderer->SetEnabled(false);
    if (Collider2D* area = GetComponent<Collider2D>()) area->SetEnabled(false);
}

}  // namespace arc
