#include "platform/ui/Selectable.h"

#include "platform/GameObject.h"
#include "platform/ui/UiRoles.h"

namespace arc {

void Selectable::OnPointerDown(const PointerEventData& data) {
    if (!IsInteractable() || pressed) return;
    pressed = true;
    pressPointer = data.pointerId;
}

void Selectable::OnPointerUp(const PointerEventData& data) {
    // A second finger that taps and lifts has another pointerId, so the first finger's press
    // stays.
    if (pressed && data.pointerId == pressPointer) pressed = false;
}

void Selectable::RefreshLook(bool groupsAllow) {
    groupsAllowInteraction = groupsAllow;
    if (Graphic* g = Target())
        g->SetTint(!IsInteractable() ? disabledColor : pressed ? pressedColor : focused ? focusedColor : normalColor);
}

void Selectable::OnDisable() {
    pressed = false;
    focused = false;
    // A switched-off control shows its graphic as it is.
    if (Graphic* g = Target()) g->SetTint(Color::White());
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    const ComponentRole role = UiRoles::Get().graphic;  // asked every frame: no cast
    const GameObject& self = gameObject();
    if (!self.HasComponentRole(role)) return nullptr;
    for (size_t i = 0; i < self.ComponentCount(); ++i)
        if (self.ComponentAt(i)->HasRole(role)) return static_cast<Graphic*>(self.ComponentAt(i));
    return nullptr;
}

}  // namespace arc
