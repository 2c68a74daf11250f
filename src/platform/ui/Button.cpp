/*
 * Routes pointer clicks and direct presses to onClick, ignoring both while the button is inactive
 * or not interactable.
 */
#include "platform/ui/Button.h"

#include "platform/GameObject.h"

namespace arc {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke(gameObject());
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace arc
