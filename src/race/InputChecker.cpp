#include "race/InputChecker.h"

#include "platform/Input.h"
#include "platform/Time.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {

namespace {
// Down, or up since the last frame: the held state compared with the one seen before. A press
// and release within one frame still shows as a press.
bool ButtonChanged(const char* name, bool& wasHeld) {
    const bool held = Input::GetButton(name);
    const bool changed = Input::GetButtonDown(name) || held != wasHeld;
    wasHeld = held;
    return changed;
}
}  // namespace

void InputChecker::OnPointerDown(const PointerEventData&) { Forward(); }
void InputChecker::OnPointerUp(const PointerEventData&) { Forward(); }
void InputChecker::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }
void InputChecker::OnDrag(const PointerEventData&) { Forward(); }

void InputChecker::Forward() {
    lastForwardedFrame = Time::FrameCount();
    RaceDirectorSwitcher::Instance().OnInputEvent();
}

bool InputChecker::KeysOrAxesChanged() {
    // Both buttons are looked at every frame, so that their held state stays current.
    const bool stop = ButtonChanged("Stop", stopHeld);
    const bool drive = ButtonChanged("Drive", driveHeld);
    if (stop || drive) return true;
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        if (Input::GetAxis(axis) != 0.0f) return true;
    return false;
}

void InputChecker::Update() {
    const bool changed = KeysOrAxesChanged();
    if (!changed || Time::TimeScale() == 0.0f || lastForwardedFrame == Time::FrameCount()) return;
    Forward();
}

}  // namespace arc
