#pragma once
// A plan of the search, driven by a player through the real race: the flyover skipped, the
// start pressed, and at every stop the director's own stop, steering and restart, with the car
// standing `pauseFrames` frames in between. RaceRecorder writes what was done as a replay, and
// the replay is then played once more through a fresh race (RaceReplayPlayer), which must
// finish with the same lap.
#include <string>

#include "Search.h"
#include "race/RaceReplay.h"
#include "race/RaceReplayPlayer.h"

namespace arc::solver {

struct RecordedLap {
    RaceReplay replay;
    ReplayOutcome recorded;  // the race as driven
    ReplayOutcome replayed;  // the replay played back
    // Finished when driven and when played back, with the same time, turns and flags.
    bool Confirmed() const;
};

RecordedLap RecordPlan(const std::string& course, const Plan& plan, int pauseFrames);

}  // namespace arc::solver
