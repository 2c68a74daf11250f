#include "race/RaceDirectorComponents.h"

#include "courses/ResultHandler.h"
#include "platform/ComponentRegistry.h"
#include "player/StoreComponents.h"
#include "race/RaceDirector.h"
#include "race/TutorialDirector.h"

namespace arc {

void RegisterRaceDirectorComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // Registering again would orphan the types of components already built.
    if (registry.Find("RaceDirector")) return;
    RegisterStoreComponents();  // the out-of-tickets offer opens the store over the race
    registry.Register<RaceDirector>("RaceDirector")
        .Field("startingLightTemplate", &RaceDirector::startingLightTemplate)
        .Field("quitRacePopupTemplate", &RaceDirector::quitRacePopupTemplate)
        .Field("ticketPopupTemplate", &RaceDirector::ticketPopupTemplate)
        .Field("storeTemplate", &RaceDirector::storeTemplate)
        .Field("popupRewardTemplate", &RaceDirector::popupRewardTemplate)
        .Field("popupGeneralMessageTemplate", &RaceDirector::popupGeneralMessageTemplate)
        .Field("raceMusic", &RaceDirector::raceMusic)
        .Field("resultMusic", &RaceDirector::resultMusic)
        .Operation("OnStartStopButtonPressed", &RaceDirector::OnStartStopButtonPressed)
        .Operation("OnEyeButtonPressed", &RaceDirector::OnEyeButtonPressed)
        .Operation("OnZoomInButtonPressed", &RaceDirector::OnZoomInButtonPressed)
        .Operation("OnZoomOutButtonPressed", &RaceDirector::OnZoomOutButtonPressed)
        .Operation("OnBackButtonPressed", &RaceDirector::OnBackButtonPressed)
        .Operation("OnResetCourse", &RaceDirector::OnResetCourse)
        .Operation("OnMainMenu", &RaceDirector::OnMainMenu)
        .Operation("OnChooseCourse", &RaceDirector::OnChooseCourse);
    registry.Register<ResultHandler>("ResultHandler")
        .NeedsRect()
        .Field("challengeRowTemplate", &ResultHandler::challengeRowTemplate)
        .Field("rewardPopupTemplate", &ResultHandler::rewardPopupTemplate);
    using T = TutorialDirector;
    registry.Register<T>("TutorialDirector")
        .Field("startingLightTemplate", &T::startingLightTemplate)
        .Field("quitRacePopupTemplate", &T::quitRacePopupTemplate)
        .Field("tutorialCanvasTemplate", &T::tutorialCanvasTemplate)
        .Field("keepPracticingPopupTemplate", &T::keepPracticingPopupTemplate)
        .Field("popupRewardTemplate", &T::popupRewardTemplate)
        .Field("raceMusic", &T::raceMusic)
        .Operation("OnStartStopButtonPressed", &T::OnStartStopButtonPressed)
        .Operation("OnEyeButtonPressed", &T::OnEyeButtonPressed)
        .Operation("OnZoomInButtonPressed", &T::OnZoomInButtonPressed)
        .Operation("OnZoomOutButtonPressed", &T::OnZoomOutButtonPressed)
        .Operation("OnBackButtonPressed", &T::OnBackButtonPressed)
        .Operation("OnFullTutorialSelected", &T::OnFullTutorialSelected)
        .Operation("OnPlayAroundSelected", &T::OnPlayAroundSelected)
        .Operation("OnQuitSelected", &T::OnQuitSelected);
}

}  // namespace arc
