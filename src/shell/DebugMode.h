#pragma once
// Whether the screens offer their debug buttons (delete the save file, the UI gallery, free
// diamonds). Off in a release. On when the game was started with "--debug", or when the game
// setting "debugButtons" (resources/settings.xml) is "true".
//
//   if (DebugMode::IsOn()) debugButtons->SetActive(true);
namespace arc {

class DebugMode {
public:
    static constexpr const char* SETTING = "debugButtons";

    static bool IsOn();
    // The command line's "--debug" (start-up; tests).
    static void SetFromCommandLine(bool on);
};

}  // namespace arc
