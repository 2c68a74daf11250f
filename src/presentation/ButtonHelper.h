#pragma once
// The enabled and disabled looks of a button with an icon and a label on it.
//
// On the object of a Button. DisableButton makes the button not interactable and draws every
// image below it and every label on or below it in white at half opacity; EnableButton makes it
// interactable and sets the same images and labels to opaque white. The button's own image (its
// background) keeps its colour: the Button's disabled tint already greys it.
#include "platform/Component.h"

namespace arc {

class ButtonHelper : public Component {
public:
    static constexpr float DISABLED_ALPHA = 0.5f;

    void EnableButton();
    void DisableButton();

private:
    void SetLook(bool interactable, float alpha);
};

}  // namespace arc
