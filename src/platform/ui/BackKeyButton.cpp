#include "platform/ui/BackKeyButton.h"

#include "platform/ui/Button.h"

namespace arc {

void BackKeyButton::Awake() {
    BackKey::Register(*this, [this] {
        if (auto* button = GetComponent<Button>()) button->Press();
    });
}

void BackKeyStop::Awake() {
    BackKey::Register(*this, [] {});
}

}  // namespace arc
