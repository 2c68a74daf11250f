#pragma once
// The quit-race confirmation popup (templates/race/QuitRacePopup), made by the director's back
// button under the canvas.
//
// Before its first frame the popup stretches over its parent. Its Yes button is bound to
// OnQuitRaceConfirmed and its No button to OnQuitRaceDeclined; each hands the answer to the
// running director through RaceDirectorSwitcher and then destroys the popup. The popup itself
// does not touch the time scale: the director froze game time when it opened the popup, and its
// answers to these calls set it back to 1. The popup's buttons work while the game is frozen
// (pointer events do not depend on game time).
#include "platform/Component.h"

namespace arc {

class QuitRaceController : public Component {
public:
    void OnQuitRaceConfirmed();
    void OnQuitRaceDeclined();

protected:
    void Start() override;
};

}  // namespace arc
