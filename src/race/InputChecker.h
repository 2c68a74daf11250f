#pragma once
// The invisible input surface of the race scenes: a full-screen UI element (a transparent Image
// that takes pointers) lying under the buttons, so that a tap anywhere but on a button reaches
// the running director.
//
// Every pointer down, pointer up and drag that the UI delivers to it calls
// RaceDirectorSwitcher::OnInputEvent(); the event's own data is not used, the directors read the
// touch, button and axis state themselves. Drags start at once (no drag threshold), so every
// movement of a finger on the surface is an event.
//
// Keyboard and mouse players: keys produce no pointer events, so once a frame the surface also
// calls OnInputEvent() when, in that frame, a virtual button "Stop" or "Drive" went down or up,
// or one of the axes "Horizontal", "Vertical", "Mouse X", "Mouse Y" is not 0 (a held arrow key
// therefore steers every frame). It does so only when no pointer event reached it in the same
// frame (that call already showed the director the same state), and never while game time is
// frozen (the quit popup is open and covers the race).
#include <cstdint>

#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"

namespace arc {

class InputChecker : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void Update() override;

private:
    void Forward();
    bool KeysOrAxesChanged();

    int64_t lastForwardedFrame = -1;
    bool stopHeld = false;
    bool driveHeld = false;
};

}  // namespace arc
