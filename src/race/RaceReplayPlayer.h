#pragma once
// Plays a recorded race (RaceReplay) through the real race scene, headless, and reports how it
// went: the lap (time, turns, flags) and the challenges it clears, or how the race ended.
//
// The player applies each recorded input in the frame before the fixed step it was recorded at,
// through the director's own guarded operations (RaceDirector::InterruptFlyover, RequestStop,
// SteerTo, RequestRestart, OnStartStopButtonPressed, OnQuitRaceConfirmed). Inputs after the
// recorded green light are placed at their distance from the green light of this run; the
// start press waits, if need be, until the start button is there. A race that has not ended
// after maxSteps fixed steps is a timeout.
//
//   arcrally replay FILE   plays one and prints one JSON line (RunReplayTool):
//   {"course":"Palm Island 1","ending":"finished","lapTime":41.26,"turns":9,"flags":1,
//    "clearedChallenges":["challenge-1","challenge-3"],"steps":2613,"matchesRecording":true}
#include <cstdint>
#include <string>
#include <vector>

#include "race/RaceReplay.h"

namespace arc {

class HeadlessRace;

struct ReplayOutcome {
    std::string course;
    // "finished", "crashed", "out of turns", "quit", "timeout", or "error" (with `error` saying why).
    std::string ending;
    float lapTime = -1.0f;  // finished only
    int turns = 0;
    int flags = 0;
    // Every challenge of the course whose conditions the lap meets, in catalogue order.
    std::vector<std::string> clearedChallenges;
    int64_t steps = 0;
    // The recording's own end (and lap time) is the same, or the recording has none.
    bool matchesRecording = true;
    std::string error;

    std::string ToJson() const;
};

class RaceReplayPlayer {
public:
    static constexpr int64_t DEFAULT_MAX_STEPS = 50 * 60 * 10;  // ten minutes of race

    // Loads the replay's course into the race and plays it to its end.
    static ReplayOutcome Play(HeadlessRace& race, const RaceReplay& replay, int64_t maxSteps = DEFAULT_MAX_STEPS);
    // The same on a race whose course is loaded already (its first frame has run).
    static ReplayOutcome PlayLoaded(HeadlessRace& race, const RaceReplay& replay, int64_t maxSteps = DEFAULT_MAX_STEPS);
};

// "arcrally replay FILE": needs the component types registered, the resource folders set and
// the data and config folders chosen (the race saves there, as a race does; the game services
// and analytics are stand-ins). Prints the outcome as one JSON line on standard output; returns
// 0 when the race ended as recorded, 1 when it ended otherwise, 2 when the replay could not be
// played.
int RunReplayTool(const std::string& file);

}  // namespace arc
