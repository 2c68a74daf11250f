#include "shell/TitleComponents.h"

#include "platform/ComponentRegistry.h"
#include "shell/LogoHandler.h"
#include "shell/TitleHandler.h"

namespace arc {

void RegisterTitleComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (registry.Find("TitleHandler")) return;
    registry.Register<LogoHandler>("LogoHandler").Operation("OnBackgroundPressed", &LogoHandler::OnBackgroundPressed);
    registry.Register<TitleHandler>("TitleHandler")
        .Field("loadingIndicatorTemplate", &TitleHandler::loadingIndicatorTemplate)
        .Operation("OnStartButtonPressed", &TitleHandler::OnStartButtonPressed)
        .Operation("DoManualSignIn", &TitleHandler::DoManualSignIn)
        .Operation("DoManualSignOut", &TitleHandler::DoManualSignOut)
        .Operation("OnOpenLanguagePicker", &TitleHandler::OnOpenLanguagePicker)
        .Operation("OnCloseLanguagePicker", &TitleHandler::OnCloseLanguagePicker)
        .Operation("OnLanguageChanged", &TitleHandler::OnLanguageChanged)
        .Operation("OnDeleteButtonPressed", &TitleHandler::OnDeleteButtonPressed)
        .Operation("OnDebugButtonPressed", &TitleHandler::OnDebugButtonPressed)
        .Operation("OnDebugRaceButtonPressed", &TitleHandler::OnDebugRaceButtonPressed)
        .Operation("OnDiamondButtonPressed", &TitleHandler::OnDiamondButtonPressed)
        .Operation("OnResetChampPressed", &TitleHandler::OnResetChampPressed)
        .Operation("OnNextChampEventPressed", &TitleHandler::OnNextChampEventPressed);
}

}  // namespace arc
