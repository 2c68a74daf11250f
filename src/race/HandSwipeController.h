#pragma once
// The swipe hint: a hand shown beside the direction arrow while the car stands, until the
// player first steers. Its animation is a timed sequence switched by one on/off parameter
// ("Swipe"): while on, the hand sways along its local x axis (across the car, when the hand is a
// child of the car) around the place the scene gave it; switched off, it rests there again.
//
// The parameter outlives hiding: a hand hidden while swiping swipes again when shown.
#include "platform/Component.h"
#include "platform/Math.h"

namespace arc {

class HandSwipeController : public Component {
public:
    float swipeWidth = 0.6f;   // world units to each side of the rest place
    float swipePeriod = 1.6f;  // seconds for one sway right, left and back

    // "Swipe" = true / false.
    void StartSwipeAnimation();
    void StopSwipeAnimation();
    bool IsSwiping() const { return swipe; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Sequence Swipe();
    bool swipe = false;
    bool restKnown = false;  // the scene's place, taken when the hand is first active
    Vec3 restPosition;
};

}  // namespace arc
