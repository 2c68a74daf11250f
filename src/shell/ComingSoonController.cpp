#include "shell/ComingSoonController.h"

#include "platform/BackKey.h"
#include "presentation/AudioHandler.h"
#include "shell/SceneSwitcher.h"

namespace arc {

void ComingSoonController::Awake() {
    BackKey::Register(*this, [this] { OnBackButtonPressed(); });
}

void ComingSoonController::OnBackButtonPressed() {
    if (leaving) return;  // one way back, however often it is pressed before the menu loads
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    leaving = SceneSwitcher::Instance().SwitchToMainMenu();
}

}  // namespace arc
