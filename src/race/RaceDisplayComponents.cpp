/*
 * Ties scene-file names to the C++ types, fields and methods behind the race display, so that a
 * scene can create them and its buttons can call them by text. It has to run before a scene that
 * uses these names is loaded.
 */
#include "race/RaceDisplayComponents.h"

#include "platform/ComponentRegistry.h"
#include "race/InputChecker.h"
#include "race/QuitRaceController.h"
#include "race/StartingLightController.h"
#include "race/TurnsLeftController.h"
#include "race/UiTimer.h"

namespace arc {

void RegisterRaceDisplayComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // One name stands for all five types, since they are registered together in a single pass, so
    // UiTimer must not be registered anywhere else beforehand.
    if (registry.Find("UiTimer")) return;  // registering again would orphan the built components' types
    registry.Register<StartingLightController>("StartingLightController")
        .NeedsRect()
        .Field("redBeep", &StartingLightController::redBeep)
        .Field("greenBeep", &StartingLightController::greenBeep)
        .Operation("StartFadeAway", &StartingLightController::StartFadeAway)
        .Operation("PlayRedBeep", &StartingLightController::PlayRedBeep)
        .Operation("PlayGreenBeep", &StartingLightController::PlayGreenBeep);
    registry.Register<TurnsLeftController>("TurnsLeftController").NeedsRect();
    registry.Register<UiTimer>("UiTimer")
        .NeedsRect()
        .Operation("StartTimer", &UiTimer::StartTimer)
        .Operation("PauseTimer", &UiTimer::PauseTimer)
        .Operation("UseMinutesTimeFormat", &UiTimer::UseMinutesTimeFormat);
    registry.Register<QuitRaceController>("QuitRaceController")
        .NeedsRect()
        .Operation("OnQuitRaceConfirmed", &QuitRaceController::OnQuitRaceConfirmed)
        .Operation("OnQuitRaceDeclined", &QuitRaceController::OnQuitRaceDeclined);
    registry.Register<InputChecker>("InputChecker").NeedsRect();
}

}  // namespace arc
