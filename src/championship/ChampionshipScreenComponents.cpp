#include "championship/ChampionshipScreenComponents.h"

#include "championship/ChampionshipDetailsController.h"
#include "championship/ChampionshipRaceDetailsController.h"
#include "championship/ChampionshipSceneHandler.h"
#include "championship/ChampionshipSelectionHandler.h"
#include "championship/ChampionshipStandingsHandler.h"
#include "championship/ChampionshipStandingsPanelController.h"
#include "championship/FinalHeatResultHandler.h"
#include "championship/QualHeatResultHandler.h"
#include "platform/ComponentRegistry.h"
#include "presentation/AssistantComponents.h"

namespace arc {

namespace {
void RegisterHub(ComponentRegistry& registry) {
    using H = ChampionshipSceneHandler;
    registry.Register<H>("ChampionshipSceneHandler")
        .Field("popupOutOfTicketsTemplate", &H::popupOutOfTicketsTemplate)
        .Field("storeTemplate", &H::storeTemplate)
        .Field("tutorialCanvasTemplate", &H::tutorialCanvasTemplate)
        .Field("raceDetailsCanvasTemplate", &H::raceDetailsCanvasTemplate)
        .Field("championshipDetailsCanvasTemplate", &H::championshipDetailsCanvasTemplate)
        .Field("popupGeneralMessageTemplate", &H::popupGeneralMessageTemplate)
        .Field("popupRewardTemplate", &H::popupRewardTemplate)
        .Operation("OnBackButtonPressed", &H::OnBackButtonPressed)
        .Operation("OnRaceActionButtonPressed", &H::OnRaceActionButtonPressed)
        .Operation("OnRaceMenuButtonPressed", &H::OnRaceMenuButtonPressed)
        .Operation("OnChampionshipDetailsButtonPressed", &H::OnChampionshipDetailsButtonPressed)
        .Operation("OnNewChampionshipButtonPressed", &H::OnNewChampionshipButtonPressed)
        .Operation("OnStandingsButtonPressed", &H::OnStandingsButtonPressed)
        .Operation("OnInfoButtonPressed", &H::OnInfoButtonPressed);
    using R = ChampionshipRaceDetailsController;
    registry.Register<R>("ChampionshipRaceDetailsController")
        .Field("rowTemplate", &R::rowTemplate)
        .Operation("OnBackButtonPressed", &R::OnBackButtonPressed)
        .Operation("OnQualHeatButtonPressed", &R::OnQualHeatButtonPressed)
        .Operation("OnFinalHeatButtonPressed", &R::OnFinalHeatButtonPressed);
    using D = ChampionshipDetailsController;
    registry.Register<D>("ChampionshipDetailsController")
        .Field("courseItemTemplate", &D::courseItemTemplate)
        .Operation("OnBackButtonClicked", &D::OnBackButtonClicked)
        .Operation("OnLeaderboardButtonClicked", &D::OnLeaderboardButtonClicked);
}

void RegisterSelectionAndStandings(ComponentRegistry& registry) {
    using S = ChampionshipSelectionHandler;
    registry.Register<S>("ChampionshipSelectionHandler")
        .Field("messagePopupTemplate", &S::messagePopupTemplate)
        .Field("confirmPopupTemplate", &S::confirmPopupTemplate)
        .Operation("OnBackButtonPressed", static_cast<void (S::*)()>(&S::OnBackButtonPressed))
        .Operation("OnAbortOngoingChampionshipYes", &S::OnAbortOngoingChampionshipYes)
        .Operation("OnAbortOngoingChampionshipNo", &S::OnAbortOngoingChampionshipNo);
    using T = ChampionshipStandingsHandler;
    registry.Register<T>("ChampionshipStandingsHandler")
        .Field("courseResultRowTemplate", &T::courseResultRowTemplate)
        .Operation("OnBackButtonPressed", &T::OnBackButtonPressed);
}

void RegisterHeatResults(ComponentRegistry& registry) {
    using Q = QualHeatResultHandler;
    registry.Register<Q>("QualHeatResultHandler").NeedsRect().Field("rowTemplate", &Q::rowTemplate).Operation("OnNextButton", &Q::OnNextButton);
    using F = FinalHeatResultHandler;
    registry.Register<F>("FinalHeatResultHandler")
        .NeedsRect()
        .Field("rowTemplate", &F::rowTemplate)
        .Field("championshipStandingsPanelTemplate", &F::championshipStandingsPanelTemplate)
        .Operation("OnNextButton", &F::OnNextButton);
    using P = ChampionshipStandingsPanelController;
    registry.Register<P>("ChampionshipStandingsPanelController")
        .Field("rowTemplate", &P::rowTemplate)
        .Field("rewardPopupTemplate", &P::rewardPopupTemplate)
        .Operation("OnNextButton", &P::OnNextButton);
}
}  // namespace

void RegisterChampionshipScreenComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // Registering again would orphan the types of components already built.
    if (registry.Find("ChampionshipSceneHandler")) return;
    RegisterAssistantComponents();
    RegisterHub(registry);
    RegisterSelectionAndStandings(registry);
    RegisterHeatResults(registry);
}

}  // namespace arc
