#pragma once
// Plays a recorded championship heat (a RaceReplay with a ReplayHeat) through the real
// championship race, headless, and reports the heat's registered result.
//
// The save record's championship in progress is put at the recorded heat first: the recorded
// championship and event, the state of that heat, and for the final the recorded best
// qualifying time as the player's qualifying heat (on the clock at the start). The computer
// drivers' times are drawn from a seeded source, so a replay reports the same positions on every
// run. Inputs go through the director's guarded operations as the challenge replays' do.
//
//   arcrally replay FILE   prints one JSON line:
//   {"course":"kv6-palm-island","championship":"1","event":1,"heat":4,"ending":"finished",
//    "heatTime":33.86,"eventTime":51.18,"position":2,"turns":13,"laps":2,"steps":2790,
//    "matchesRecording":true}
// "heatTime" is the registered heat time (the final heat alone in the final), "eventTime" the
// player's classified time (best qualifying plus final heat; the qualifying time in qualifying),
// "position" the qualifying position after a qualifying heat, the event position after the final.
#include <cstdint>
#include <string>

#include "race/RaceReplay.h"

namespace arc {

class HeadlessRace;
class IBackend;

struct HeatOutcome {
    std::string course;
    ReplayHeat heat;
    // "finished", "crashed", "out of turns", "quit", "timeout", or "error" (with `error` saying why).
    std::string ending;
    float heatTime = -1.0f;
    float eventTime = -1.0f;
    int position = 0;
    int turns = 0;
    int laps = 0;
    int64_t steps = 0;
    bool matchesRecording = true;
    std::string error;

    std::string ToJson() const;
};

class ChampionshipHeatReplay {
public:
    static constexpr int64_t DEFAULT_MAX_STEPS = 50 * 60 * 15;
    static constexpr uint32_t DRAW_SEED = 1;

    // Puts the save record's championship in progress at the heat (see above). False with the
    // reason for a championship, event or heat the catalogue does not hold.
    static bool PrepareHeat(const ReplayHeat& heat, std::string& error);
    // The championship race of the current heat, loaded as the scene switch would.
    static bool LoadHeat(HeadlessRace& race, std::string& error);
    // Prepares, loads and plays the replay to the heat's end.
    static HeatOutcome Play(HeadlessRace& race, const RaceReplay& replay, int64_t maxSteps = DEFAULT_MAX_STEPS);
};

// The "arcrally replay FILE" of a championship heat, on a race sandbox of its own (as
// RunReplayTool: 0 ended as recorded, 1 otherwise, 2 not playable). Needs what RunReplayTool needs.
int RunHeatReplayTool(const RaceReplay& replay);
// The same on a headless backend shared by many replays of one process.
int RunHeatReplayTool(const RaceReplay& replay, IBackend& backend);

}  // namespace arc
