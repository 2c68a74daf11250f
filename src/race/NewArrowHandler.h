#pragma once
// A fixed variant of the direction arrow for scenes that only show it: always 15 parts over 10
// world units, drawn straight and pulsing on its own from its first frame. It offers no pulse
// control and no position or rotation queries.
//
// Drawing straight turns only part 0 (to 90 degrees); parts 1 to 14 keep the rotations they
// were given in the scene. Turned values lay the parts as ArrowHandler does.
#include "race/ArrowHandler.h"

namespace arc {

class NewArrowHandler : public ArrowPartsDrawing {
public:
    static constexpr int numberOfParts = 15;
    static constexpr int LINE_LENGTH = 10;

    void TurnValueChanged(float value) { RedrawArrow(value); }
    void RedrawArrow(float turnValue);

protected:
    // Draws straight and starts the pulse, whose wave rests 0.1 s after each part.
    void Start() override;
};

}  // namespace arc
