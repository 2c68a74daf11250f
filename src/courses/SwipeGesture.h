#pragma once
// The swipe of the course selector's info page, read from the engine's touches and the mouse.
//
// A swipe is one press that is lifted again: a finger that went down and came up, or the left
// mouse button pressed and released (desktop). Its scaled swipe delta is the whole movement from
// the press to the release in canvas units, so 1080 units are the screen's width whatever the
// window's size. A tap is a swipe of (0, 0). A finger that the system cancels makes no swipe.
#include <functional>
#include <map>

#include "platform/Math.h"

namespace arc {

struct SwipeFinger {
    int fingerId = 0;  // the touch's id; -1 for the mouse
    Vec2 startPosition;
    Vec2 scaledSwipeDelta;
};

class SwipeGesture {
public:
    using Listener = std::function<void(const SwipeFinger&)>;

    // Reads this frame's input; calls onSwipe for every press lifted in this frame. Presses that
    // began before Forget (or before the first Poll) count from where the finger was first seen.
    void Poll(const Listener& onSwipe);
    // Drops the presses in progress.
    void Forget();

private:
    std::map<int, Vec2> fingerStarts;
    bool mousePressed = false;
    Vec2 mouseStart;
};

}  // namespace arc
