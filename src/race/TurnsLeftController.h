#pragma once
// The turns-left label of the race status panel ("TurnsLeftText"), with its last-turn warning.
//
// The directors set the label's text themselves at set-up and call DecreaseTurnsLeftTo on every
// restart. At 1 the label turns red and its font pulses between 48 and 64 (2 units every
// 0.033 s of game time) until the count reaches 0, where it rests at 48. Once red it stays red.
// Other counts only change the text.
#include "platform/Component.h"
#include "platform/Math.h"

namespace arc {

class Text;

class TurnsLeftController : public Component {
public:
    static constexpr int REST_FONT_SIZE = 48;
    static constexpr int PULSE_FONT_SIZE = 64;
    static constexpr Color WARNING_COLOR{0.9f, 0.1f, 0.1f, 1.0f};

    void DecreaseTurnsLeftTo(int turnsLeft);

private:
    Text* Label() const;
    Sequence AnimateOneTurnLeft();
};

}  // namespace arc
