#include "race/RaceQuit.h"

#include "platform/Time.h"
#include "platform/World.h"
#include "presentation/AudioHandler.h"
#include "race/RaceCountdown.h"

namespace arc {

GameObject* RaceQuit::OpenQuitPopup(const Template& quitRacePopupTemplate, GameObject* canvas) {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    Time::SetTimeScale(0.0f);
    return quitRacePopupTemplate ? World::Current().Instantiate(quitRacePopupTemplate, canvas) : nullptr;
}

void RaceQuit::Decline() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    Resume();
}

void RaceQuit::Resume() { Time::SetTimeScale(1.0f); }

// Found by name, so nothing happens once the panel is gone.
void RaceQuit::DestroyStartLightPanel() {
    if (GameObject* panel = World::Current().Find(RaceCountdown::LIGHT_PANEL_NAME)) World::Current().Destroy(panel);
}

}  // namespace arc
