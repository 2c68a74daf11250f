#include "championship/ChampionshipComponents.h"

#include "championship/ChampionshipRaceDirector.h"
#include "championship/ChampionshipScreenComponents.h"
#include "platform/ComponentRegistry.h"

namespace arc {

void RegisterChampionshipComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // The race scene names the heat result screens' templates.
    RegisterChampionshipScreenComponents();
    // Registering again would orphan the types of components already built.
    if (registry.Find("ChampionshipRaceDirector")) return;
    using Director = ChampionshipRaceDirector;
    registry.Register<Director>("ChampionshipRaceDirector")
        .Field("startingLightTemplate", &Director::startingLightTemplate)
        .Field("qualResultTemplate", &Director::qualResultTemplate)
        .Field("finalResultsTemplate", &Director::finalResultsTemplate)
        .Field("quitRacePopupTemplate", &Director::quitRacePopupTemplate)
        .Field("raceMusic", &Director::raceMusic)
        .Field("resultMusic", &Director::resultMusic)
        .Operation("OnStartStopButtonPressed", &Director::OnStartStopButtonPressed)
        .Operation("OnEyeButtonPressed", &Director::OnEyeButtonPressed)
        .Operation("OnZoomInButtonPressed", &Director::OnZoomInButtonPressed)
        .Operation("OnZoomOutButtonPressed", &Director::OnZoomOutButtonPressed)
        .Operation("OnBackButtonPressed", &Director::OnBackButtonPressed);
}

}  // namespace arc
