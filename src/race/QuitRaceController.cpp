#include "race/QuitRaceController.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "presentation/UiUtil.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {

void QuitRaceController::Start() { UiUtil::RectTransformToFullscreen(gameObject()); }

// A second answer in the frame of the first (two fingers on both buttons) is dropped: the
// director hears exactly one.
void QuitRaceController::OnQuitRaceConfirmed() {
    if (gameObject().IsDestroyPending()) return;
    RaceDirectorSwitcher::Instance().OnQuitRaceConfirmed();
    World::Current().Destroy(&gameObject());
}

void QuitRaceController::OnQuitRaceDeclined() {
    if (gameObject().IsDestroyPending()) return;
    RaceDirectorSwitcher::Instance().OnQuitRaceDeclined();
    World::Current().Destroy(&gameObject());
}

}  // namespace arc
