/*
 * Passes the value to the slider on the same object, if there is one.
 */
#include "shell/ResetSlider.h"

#include "platform/GameObject.h"
#include "platform/ui/Slider.h"

namespace arc {

void ResetSlider::Reset(float resetValue) {
    if (Slider* slider = gameObject().GetComponent<Slider>()) slider->SetValue(resetValue);
}

}  // namespace arc
