#pragma once
// The screen that is not in the game yet (the tutorial race):
// a panel that says so over the whole screen, and the way back to the main menu, by its back
// button (bound to OnBackButtonPressed) or the back key.
#include "platform/Component.h"

namespace arc {

class ComingSoonController : public Component {
public:
    void OnBackButtonPressed();

protected:
    void Update() override;

private:
    bool leaving = false;
};

}  // namespace arc
