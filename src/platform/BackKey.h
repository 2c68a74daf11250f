#pragma once
// The back key: Escape on the desktop, a phone's back button, the browser's back (the page's
// backend turns it into Escape). This is the one place that decides what a press does; screens,
// panels and popups register what the key means to them, and nothing else reads Escape.
//
// A press acts once, when the key is released, and the key is then consumed for the rest of the
// frame: one press never reaches two screens (the one that acts and the one it opens).
// It goes to the registered action that was shown last among those whose owner is active and
// enabled (and not being destroyed): the topmost popup or panel, else the screen. "Shown" is
// when the owner became active (a popup made, a panel switched on); in one frame, the one
// registered later wins. A press with no such action does nothing.
//
// Registering:
//   - a button the key presses: put a BackKeyButton (ui/BackKeyButton.h) on the button's object (scene or template
//     files: <BackKeyButton/> next to <Button .../>); the key then acts like a click on it
//     (nothing while the button is not interactable);
//   - a panel the key must not pass: a BackKeyStop (ui/BackKeyButton.h) on its root;
//   - an action in code: BackKey::Register(*this, [this] { OnBackButtonPressed(); }) in Awake or
//     Start. The registration lasts as long as the component; while it is inactive or disabled
//     the key goes past it.
#include <functional>

#include "platform/Component.h"
#include "platform/Input.h"

namespace arc {

class BackKey {
public:
    static void Register(const Component& owner, std::function<void()> action);
    static void Unregister(const Component& owner);
    // The frame loop, once a frame after the pointer events: acts on a release of the back key.
    static void Process(InputState& input);
    // The owner a press would reach now (null: none); for tests and tools.
    static const Component* Target();
    // Forgets every registration (tests, between cases).
    static void Reset();
};

}  // namespace arc
