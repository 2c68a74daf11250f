#pragma once
// Makes the application shell's scene components known to scene files: MainMenuHandler,
// SettingsHandler and ResetSlider, with their fields and bindable operations. Called once at
// start-up; calling it again changes nothing.
namespace arc {

void RegisterShellComponents();

}  // namespace arc
