#pragma once
// The start countdown that every race director runs from its start button (a timed sequence,
// "ShowStartCountdown", on the director):
//
//   0 s    the music pauses (0.4 s fade); the button pulse stops, the start/stop button is
//          disabled and shows the stop icon; look-around is disabled; the starting light is
//          made under the canvas as a band from 45 % to 55 % of the screen height, lamps off
//   1 s    all three lamps red, beep
//   2 s    lamp 0 off, beep
//   3 s    lamp 1 off, beep
//   4 s    all three lamps green, green beep; atGreenLight (the director's own start: ticket,
//          timer, car, state, button); the light starts fading
//   4.5 s  the light is destroyed and the music comes back (1 s fade)
//
// All waits are game time, so the quit popup (time scale 0) holds the countdown where it is.
// Without music and beeps the lamps keep the template's look until the red phase ends (the
// debug race's variant: lamps 0 and 1 go off at 1 s and 2 s, green at 3 s).
#include <functional>

#include "platform/FieldValue.h"
#include "race/RaceControls.h"

namespace arc {

class RaceCountdown {
public:
    static constexpr const char* LIGHT_PANEL_NAME = "StartLightPanel(Clone)";

    struct Options {
        bool musicAndBeeps = true;
    };

    static Sequence ShowStartCountdown(RaceControls& controls, Template startingLightTemplate,
                                       std::function<void()> atGreenLight, Options options);
    static Sequence ShowStartCountdown(RaceControls& controls, Template startingLightTemplate,
                                       std::function<void()> atGreenLight) {
        return ShowStartCountdown(controls, std::move(startingLightTemplate), std::move(atGreenLight), Options{});
    }
};

}  // namespace arc
