/*
 * Turns touches and the left mouse button into swipes by remembering where each press began and
 * reporting the whole movement when it is lifted.
 */
#include "courses/SwipeGesture.h"

#include "platform/Input.h"

namespace arc {

void SwipeGesture::Poll(const Listener& onSwipe) {
    std::map<int, Vec2> seen;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        auto start = fingerStarts.find(touch.fingerId);
        // A finger pressed and lifted within one frame started where its movement began.
        const Vec2 from = start != fingerStarts.end() ? start->second : touch.position - touch.deltaPosition;
        if (touch.phase == TouchPhase::Ended) {
            if (onSwipe) onSwipe(SwipeFinger{touch.fingerId, from, touch.position - from});
        } else if (touch.phase != TouchPhase::Canceled) {
            seen[touch.fingerId] = from;
        }
    }
    // Keeps only fingers still down, so a reused id cannot inherit the start of an earlier press.
    fingerStarts = std::move(seen);

    if (Input::GetMouseButtonDown(0)) {
        mousePressed = true;
        mouseStart = Input::MousePosition();
    }
    // The flag drops a release whose press was not seen here or was discarded by Forget.
    if (Input::GetMouseButtonUp(0) && mousePressed) {
        mousePressed = false;
        if (onSwipe) onSwipe(SwipeFinger{-1, mouseStart, Input::MousePosition() - mouseStart});
    }
}

void SwipeGesture::Forget() {
    fingerStarts.clear();
    mousePressed = false;
}

}  // namespace arc
