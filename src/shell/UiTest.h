#pragma once
// The UI gallery (the layout test screen of the debug path): two canvases to switch between,
// and the way back to the main menu through the scene switcher, as every screen change goes.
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
