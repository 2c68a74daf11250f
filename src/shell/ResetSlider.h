#pragma once
// On a slider: Reset(resetValue) sets the slider's value to resetValue, which tells the slider's
// listeners as any other change of its value does. Nothing else.
#include "platform/Component.h"

namespace arc {

class ResetSlider : public Component {
public:
    void Reset(float resetValue);
};

}  // namespace arc
