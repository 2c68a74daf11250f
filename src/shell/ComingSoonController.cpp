#include "shell/ComingSoonController.h"

#include "platform/Input.h"
#include "presentation/AudioHandler.h"
#include "shell/SceneSwitcher.h"

namespace arc {

void ComingSoonController::Update() {
    if (Input::BackKeyDown()) OnBackButtonPressed();
}

void ComingSoonController::OnBackButtonPressed() {
    if (leaving) return;  // one way back, however often it is pressed before the menu loads
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    leaving = SceneSwitcher::Instance().SwitchToMainMenu();
}

}  // namespace arc
