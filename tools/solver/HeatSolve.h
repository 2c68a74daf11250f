#pragma once
// Championship heats for the solver: the best multi-lap heat of an event, found lap by lap
// through the real race, and recorded and confirmed through the real championship race.
//
// An event is a closed circuit of a challenge course (the challenge course with the same scene,
// finish line and car start). Its heat of L laps is searched one lap at a time: the first lap
// from the green light as a course's lap is, every later lap from the moment the car crossed the
// finish line at the end of the lap before: the plan drives on a little, clear of the line, and
// stops the car there (a stop costs no turn and no time, the clock stands with the car; the
// restart is a turn), so every lap begins standing just past the line as the first does. As in
// the championship race, the line ends a lap only after the lap's waypoints and midway gate
// (ProbeRace::goalNeedsWaypoints).
// A few chains are kept from lap to lap (the fastest first lap may end on an arc that makes the
// next one slow): each lap's search tries the fastest laps it found on each chain. A heat's plan
// is its laps' stops in a row, the first stop of a lap counting its frames from the last restart
// of the lap before. The best chain of each length is kept: one search of the final's laps
// serves the qualifying heat (its best chain of fewer laps) too; both start at the green light.
#include <string>
#include <vector>

#include "Search.h"
#include "race/RaceReplay.h"

namespace arc::solver {

struct HeatPlan {
    Plan plan;
    int steps = 0;               // driving frames, the search's estimate of the heat's time
    std::vector<int> lapSteps;   // each lap's driving frames
};

// The best chains of 1 ... `laps` laps of a challenge course (prefixes[k - 1]: k laps), each
// lap's turns at most `turnsPerLap`; false with the reason when a lap cannot be found. `lapBudgetSeconds` is the search's time per lap.
bool SolveLaps(const std::string& course, int laps, int turnsPerLap, const SearchSettings& settings, double lapBudgetSeconds,
               std::vector<HeatPlan>& prefixes, std::string& error);

struct RecordedHeat {
    RaceReplay replay;
    std::string ending;     // as driven through the championship race
    float heatTime = -1.0f;
    int turns = 0;
    std::string replayed;   // the replay's outcome played back (JSON)
    bool confirmed = false; // finished when driven and when played back, with the same time and turns
};

// Drives a plan as a player would through the championship race of `heat` (PrepareHeat), with
// the car standing `pauseFrames` frames at each stop, records it, and plays the replay back.
RecordedHeat RecordHeat(const ReplayHeat& heat, const Plan& plan, int pauseFrames);

}  // namespace arc::solver
