#pragma once
// A button: a click (press and release over the same button) calls onClick, when interactable.
// A press that turns into a drag of a scroll view behind it does not click.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace arc {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    // The screen's main action: Return presses it while no button has the keyboard's focus and
    // it can be reached (shown, interactable, not under a popup), as a tap on it would.
    bool pressedByReturn = false;

    // What a click does: onClick, if the button is interactable (tests and keys press this way).
    void Press();
    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace arc
