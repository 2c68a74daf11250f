#include "race/RaceSteeringInput.h"

#include <cmath>

#include "platform/Time.h"
#include "race/ArrowHandler.h"
#include "race/CarFollower.h"

namespace arc {

namespace {
// The count is tested first, so touch 0 is read only when it exists.
bool OneFinger(TouchPhase phase) { return Input::TouchCount() == 1 && Input::GetTouch(0).phase == phase; }
}  // namespace

void RaceSteeringInput::FlushRestingFinger() {
    if (!Input::TouchSupported() || controls.isLookAroundMode || !OneFinger(TouchPhase::Stationary)) return;
    if (const auto delta = controls.steering.Delay(Input::GetTouch(0))) Swipe(*delta);
}

void RaceSteeringInput::OnStoppedTouch() {
    const int fingers = Input::TouchCount();
    // Two fingers never reach the delay line, so moves already held back stay there during a
    // pinch. Three or more are ignored.
    if (fingers == 2) {
        const Touch first = Input::GetTouch(0), second = Input::GetTouch(1);
        CarFollower* follower = controls.hud.carFollower.Get();
        if (follower && (first.phase == TouchPhase::Moved || second.phase == TouchPhase::Moved))
            follower->PinchStep(first, second);
        return;
    }
    if (fingers != 1) return;
    const Touch finger = Input::GetTouch(0);
    // Clearing on both press and lift keeps the moves of one swipe from leaking into the next.
    if (finger.phase == TouchPhase::Began || finger.phase == TouchPhase::Ended) {
        controls.steering.ClearDelayLine();
    } else if (finger.phase == TouchPhase::Moved && !controls.isLookAroundMode) {
        if (const auto delta = controls.steering.Delay(finger)) Swipe(*delta);
    } else if (finger.phase == TouchPhase::Moved) {
        if (CarFollower* follower = controls.hud.carFollower.Get()) follower->MoveCameraWithFinger(finger.deltaPosition);
    }
}

bool RaceSteeringInput::OnStoppedKeys() {
    if (Input::GetButtonDown("Drive")) return true;
    const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
    const float mx = Input::GetAxis("Mouse X"), my = Input::GetAxis("Mouse Y");
    const bool fine = Input::ShiftHeld();
    if (controls.isLookAroundMode) {
        DragInLookAround();
        return false;
    }
    if (std::fabs(h) > AXIS_THRESHOLD || v > AXIS_THRESHOLD) {
        // Left and right steer that way from the car's own seat; up straightens.
        const float direction = std::fabs(h) > AXIS_THRESHOLD ? (h > 0.0f ? 1.0f : -1.0f) : 0.0f;
        controls.steering.KeyStep(direction, SteeringKeyDown(), Time::DeltaTime(), fine);
        controls.AfterSteeringStep();
    } else if (Input::GetButton("Stop") && (std::fabs(mx) > MOUSE_THRESHOLD || std::fabs(my) > MOUSE_THRESHOLD)) {
        controls.steering.MouseStep(Input::MouseDelta(), controls.CarRotationRadians(), fine);
        controls.AfterSteeringStep();
    }
    return false;
}

bool RaceSteeringInput::SteeringKeyDown() {
    for (Key key : {Key::Left, Key::Right, Key::A, Key::D, Key::Up, Key::W})
        if (Input::GetKeyDown(key)) return true;
    return false;
}

float RaceSteeringInput::ArrowRotation() const {
    const ArrowHandler* arrow = controls.hud.arrow.Get();
    return arrow ? arrow->GetArrowRotation(RaceControls::arrowIndexForCameraAdjustment) : 90.0f;
}

void RaceSteeringInput::DragInLookAround() {
    if (!controls.isLookAroundMode) return;
    CarFollower* follower = controls.hud.carFollower.Get();
    if (!follower) return;
    if (Input::TouchSupported()) {
        if (OneFinger(TouchPhase::Moved)) follower->MoveCameraWithFinger(Input::GetTouch(0).deltaPosition);
    } else if (Input::GetButton("Stop") && Input::MouseDelta() != Vec2{}) {
        follower->MoveCameraWithFinger(Input::MouseDelta());  // the mouse drags the map as a finger does
    }
}

void RaceSteeringInput::DragInLookAroundWithMouse() {
    if (!Input::TouchSupported()) DragInLookAround();
}

// The arrow's rotation is read after the redraws of the earlier steps.
void RaceSteeringInput::Swipe(Vec2 delta) {
    controls.steering.SwipeStep(delta, ArrowRotation());
    controls.AfterSteeringStep();
}

// AnyFinger guards the read of touch 0. Further fingers may be down as well, unlike in OneFinger.
bool RaceSteeringInput::FirstFingerBegan() { return AnyFinger() && Input::GetTouch(0).phase == TouchPhase::Began; }

bool RaceSteeringInput::StopOrDriveDown() { return Input::GetButtonDown("Stop") || Input::GetButtonDown("Drive"); }

bool RaceSteeringInput::StopKeysDown() {
    // The axis is a level and not an edge, so this stays true for as long as it is held past the
    // threshold.
    return Input::GetButtonDown("Stop") || std::fabs(Input::GetAxis("Horizontal")) > AXIS_THRESHOLD;
}

}  // namespace arc
