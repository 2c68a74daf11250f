#pragma once
// The scene-file types of the championship race.
namespace arc {

// Registers, once (later calls do nothing):
//   ChampionshipRaceDirector  startingLightTemplate, qualResultTemplate, finalResultsTemplate,
//                             quitRacePopupTemplate (templates), raceMusic, resultMusic (sounds);
//                             the buttons' operations OnStartStopButtonPressed, OnEyeButtonPressed,
//                             OnZoomInButtonPressed, OnZoomOutButtonPressed, OnBackButtonPressed
// and the championship screens (RegisterChampionshipScreenComponents), whose result screens the
// race makes.
void RegisterChampionshipComponents();

}  // namespace arc
