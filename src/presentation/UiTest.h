#pragma once
// The layout test screen's controller: two canvases to switch between, and a way back.
#include "platform/Component.h"

namespace arc {

class GameObject;

class UiTest : public Component {
public:
    Handle<GameObject> canvas;
    Handle<GameObject> altCanvas;

    // Shows "Canvas" and hides "AltCanvas".
    void ShowCanvas();
    // Shows "AltCanvas" and hides "Canvas".
    void ShowAltCanvas();
    // Leaves the test screen for the main menu.
    void OnBackButtonPressed();

protected:
    void Start() override;
};

}  // namespace arc
