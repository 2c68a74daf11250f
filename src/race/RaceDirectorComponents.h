#pragma once
// The scene-file types of the challenge race director and its result panel.
namespace arc {

// Registers, once (later calls do nothing):
//   RaceDirector   startingLightTemplate, quitRacePopupTemplate, ticketPopupTemplate,
//                  storeTemplate, popupRewardTemplate, popupGeneralMessageTemplate (templates),
//                  raceMusic, resultMusic (sounds); the buttons' operations
//                  OnStartStopButtonPressed, OnEyeButtonPressed, OnZoomInButtonPressed,
//                  OnZoomOutButtonPressed, OnBackButtonPressed, OnResetCourse, OnMainMenu,
//                  OnChooseCourse
//   ResultHandler  (on "ResultPanel") challengeRowTemplate, rewardPopupTemplate (templates)
void RegisterRaceDirectorComponents();

}  // namespace arc
