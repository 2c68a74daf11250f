#pragma once
// The back key's two scene components (see platform/BackKey.h).
#include "platform/BackKey.h"

namespace arc {

// A button that the back key presses: the close button of a popup, the back button of a screen,
// "no" of a question.
class BackKeyButton : public Component {
protected:
    void Awake() override;
};

// The back key stops here and does nothing: a walkthrough panel whose only way on is its own
// button (the welcome tutorial), which the key must not skip past to the screen behind.
class BackKeyStop : public Component {
protected:
    void Awake() override;
};

}  // namespace arc
