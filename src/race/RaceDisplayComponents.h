#pragma once
// The scene-file types of the race display: the starting light, the turns-left label, the race
// timer, the quit popup and the input surface.
namespace arc {

// Registers, once (later calls do nothing), each on UI objects:
//   StartingLightController  redBeep, greenBeep (sound names); StartFadeAway, PlayRedBeep, PlayGreenBeep
//   TurnsLeftController      (none)
//   UiTimer                  StartTimer, PauseTimer, UseMinutesTimeFormat
//   QuitRaceController       OnQuitRaceConfirmed, OnQuitRaceDeclined (the popup's buttons)
//   InputChecker             (none)
void RegisterRaceDisplayComponents();

}  // namespace arc
