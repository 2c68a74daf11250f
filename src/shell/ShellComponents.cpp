#include "shell/ShellComponents.h"

#include "platform/ComponentRegistry.h"
#include "presentation/AssistantComponents.h"
#include "shell/DebugRaceDirector.h"
#include "shell/MainMenuHandler.h"
#include "shell/OnlineAccountPanel.h"
#include "shell/ResetSlider.h"
#include "shell/SettingsHandler.h"
#include "shell/UiTest.h"

namespace arc {

namespace {
void RegisterMainMenu(ComponentRegistry& registry) {
    using M = MainMenuHandler;
    // A misspelled member pointer fails to compile, but a misspelled string does not: it just
    // registers another name, which existing scenes will not match.
    registry.Register<M>("MainMenuHandler")
        .Field("welcomeTutorialTemplate", &M::welcomeTutorialTemplate)
        .Field("tutorialQuestionTemplate", &M::tutorialQuestionTemplate)
        .Field("reviewQuestionTemplate", &M::reviewQuestionTemplate)
        .Field("dailyRewardTemplate", &M::dailyRewardTemplate)
        .Field("storeTemplate", &M::storeTemplate)
        .Operation("OnChallengeClicked", &M::OnChallengeClicked)
        .Operation("OnCareerClicked", &M::OnCareerClicked)
        .Operation("OnTutorialClicked", &M::OnTutorialClicked)
        .Operation("OnSettingsClicked", &M::OnSettingsClicked)
        .Operation("OnAchievementsClicked", &M::OnAchievementsClicked)
        .Operation("OnLeaderboardsClicked", &M::OnLeaderboardsClicked)
        .Operation("OnBackButtonClicked", &M::OnBackButtonClicked)
        .Operation("OnNextTutorialStepPressed", &M::OnNextTutorialStepPressed)
        .Operation("OnTutorialYesPressed", &M::OnTutorialYesPressed)
        .Operation("OnTutorialNoPressed", &M::OnTutorialNoPressed)
        .Operation("OnLeaveReviewYesPressed", &M::OnLeaveReviewYesPressed)
        .Operation("OnLeaveReviewNoPressed", &M::OnLeaveReviewNoPressed);
}

void RegisterSettings(ComponentRegistry& registry) {
    using S = SettingsHandler;
    registry.Register<S>("SettingsHandler")
        .Field("deleteDataPopupTemplate", &S::deleteDataPopupTemplate)
        .Operation("OnSoundOnClicked", &S::OnSoundOnClicked)
        .Operation("OnSoundOffClicked", &S::OnSoundOffClicked)
        .Operation("OnResetVolumesClicked", &S::OnResetVolumesClicked)
        .Operation("OnDeleteDataClicked", &S::OnDeleteDataClicked)
        .Operation("OnDeleteDataYes", &S::OnDeleteDataYes)
        .Operation("OnDeleteDataNo", &S::OnDeleteDataNo)
        .Operation("OnBackButtonClicked", &S::OnBackButtonClicked);
    registry.Register<ResetSlider>("ResetSlider").NeedsRect();
    using O = OnlineAccountPanel;
    registry.Register<O>("OnlineAccountPanel")
        .Operation("OnOpenClicked", &O::OnOpenClicked)
        .Operation("OnCloseClicked", &O::OnCloseClicked)
        .Operation("OnChangeNameClicked", &O::OnChangeNameClicked)
        .Operation("OnPairClicked", &O::OnPairClicked)
        .Operation("OnUseCodeClicked", &O::OnUseCodeClicked)
        .Operation("OnJoinClicked", &O::OnJoinClicked);
}
}  // namespace

void RegisterShellComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (registry.Find("MainMenuHandler")) return;
    RegisterAssistantComponents();
    RegisterMainMenu(registry);
    RegisterSettings(registry);
    // the UI gallery of the debug path
    registry.Register<UiTest>("UiTest")
        .Operation("ShowCanvas", &UiTest::ShowCanvas)
        .Operation("ShowAltCanvas", &UiTest::ShowAltCanvas)
        .Operation("OnBackButtonPressed", &UiTest::OnBackButtonPressed);
    using D = DebugRaceDirector;
    registry.Register<D>("DebugRaceDirector")
        .Field("startingLightTemplate", &D::startingLightTemplate)
        .Operation("OnStartStopButtonPressed", &D::OnStartStopButtonPressed)
        .Operation("OnEyeButtonPressed", &D::OnEyeButtonPressed)
        .Operation("OnZoomInButtonPressed", &D::OnZoomInButtonPressed)
        .Operation("OnZoomOutButtonPressed", &D::OnZoomOutButtonPressed)
        .Operation("OnBackButtonPressed", &D::OnBackButtonPressed);
}

}  // namespace arc
