/*
 * Turns the object by a fixed angle per frame while spinning, so its speed follows the frame rate:
 * 3 degrees at 60 frames a second is 180 degrees a second.
 */
#include "presentation/LoadingIconController.h"

#include "platform/GameObject.h"

namespace arc {

void LoadingIconController::Update() {
    if (spinning) transform().Rotate(DEGREES_PER_FRAME);
}

}  // namespace arc
