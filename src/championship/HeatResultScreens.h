#pragma once
// What the championship race hands a heat's result to: the qualifying and final result screens,
// components on the roots of the templates the race scene names (qualResultTemplate,
// finalResultsTemplate). The race makes the screen under its canvas and calls the screen at once,
// before the screen's first frame. Neither screen changes the progress model: the heat's result
// has been registered when they are called.
#include "player/save/ChampionshipEvent.h"

namespace arc {

// How a heat ended. A heat that did not finish (a crash, no turn left and the car went full
// circle, a quit after the green light) is registered with the slowest computer time plus 1 s.
enum class HeatEnding { None, Finished, Crashed, OutOfTurns, Quit };

class IQualHeatResultScreen {
public:
    virtual ~IQualHeatResultScreen() = default;
    // heatNumber 1 to 3; raceResultTime the time registered for the heat (the finish time, or the
    // slowest computer time plus 1 s after a crash or quit); the event's classification includes it.
    virtual void ShowQualificationResult(int heatNumber, float raceResultTime, const ChampionshipEvent& currentEvent) = 0;
    // Says why the heat's time is what it is (nothing to say for a finished heat).
    virtual void ShowHeatEnding(HeatEnding ending) = 0;
};

class IFinalHeatResultScreen {
public:
    virtual ~IFinalHeatResultScreen() = default;
    // raceResultTime: the player's final heat time alone (not the classified time).
    virtual void ShowResult(float raceResultTime, const ChampionshipEvent& currentEvent) = 0;
    virtual void ShowHeatEnding(HeatEnding ending) = 0;
};

}  // namespace arc
