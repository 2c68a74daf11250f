#pragma once
// Base of the UI controls a pointer presses: buttons and sliders.
//
// Its look goes to targetGraphic (the Graphic on its own object when none is set) as a tint:
// normalColor, pressedColor while a pointer holds it down, disabledColor when it is not
// interactable (its own flag, or a CanvasGroup above with interactable = false), focusedColor
// while it has the keyboard focus. While pressed the object and its subtree are drawn at
// pressedScale, while focused at focusedScale. Other graphics below it keep their own
// colours (the game's button helper sets those). A control that is not interactable still takes
// the press, so a tap on a disabled button never falls through to what lies behind it.
#include "platform/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace arc {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.96f;
    // The keyboard focus (Tab, see EventSystem): drawn a little larger, in a warm tint.
    Color focusedColor{1.0f, 0.96f, 0.8f, 1.0f};
    float focusedScale = 1.08f;

    // Its own flag and the canvas groups above, as of the last UI pass.
    bool IsInteractable() const { return interactable && groupsAllowInteraction; }
    bool IsPressed() const { return pressed; }
    bool IsFocused() const { return focused; }
    void SetFocused(bool on) { focused = on; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    // The UI pass, for every active Selectable: the canvas groups' verdict, then the tint.
    void RefreshLook(bool groupsAllow);
    // The scale the object is drawn at on top of its own (pressed or not).
    float VisualScale() const {
        if (pressed && IsInteractable()) return pressedScale;
        return focused && IsInteractable() ? focusedScale : 1.0f;
    }

protected:
    void OnDisable() override;
    Graphic* Target() const;

private:
    bool groupsAllowInteraction = true;
    bool pressed = false;
    bool focused = false;
    int pressPointer = 0;
};

}  // namespace arc
