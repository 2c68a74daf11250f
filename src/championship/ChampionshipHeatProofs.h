#pragma once
// The replays behind the player's total championship time, kept with the championship in
// progress until it ends, so that the online leaderboard can re-drive every heat that counts.
//
// What the total is made of: for every event, the best qualifying time plus the final heat time
// (the final is raced with that best time already on the clock). So two heats of each event
// count: the qualifying heat that set the best time and the final; the other qualifying heats
// do not. A heat that crashed or was quit counts as the slowest computer driver plus a second,
// a time the computer drivers' random draws decide, not the player's driving: a total in which
// such a heat counts has no proof, and the online board does not take it (the local services
// keep it as before).
//
// The heats are replay files in the data folder, beside the save file (the save's own format
// stays as it is): "championship-heats/event-N-qualifying.replay" and "...-final.replay", each
// replaced atomically, at most MAX_HEAT_BYTES (in memory instead, with the record of a sandboxed
// race: SaveHandler::WriteFileBeside). A qualifying heat is kept when it sets the
// event's best time; qualifying heat 1 starts the event afresh (the final of an earlier run of
// the same event goes). ProofOf checks every kept heat against the progress, so a heat of
// another run, championship or device never enters a proof.
#include <optional>
#include <string>
#include <vector>

#include "race/RaceReplay.h"

namespace arc {

class ChampionshipData;
class ChampionshipEvent;
class ChampionshipStatus;

class ChampionshipHeatProofs {
public:
    static constexpr const char* FOLDER = "championship-heats";
    // A heat's replay larger than this is not kept (and its total has no proof).
    static constexpr size_t MAX_HEAT_BYTES = 12 * 1024;
    // Two heats for each event of a championship of at most this many events.
    static constexpr size_t MAX_EVENTS = 8;
    static constexpr size_t MAX_HEATS = 2 * MAX_EVENTS;

    // Called when a heat's result has been registered in `event`: `replay` is the heat as
    // recorded (with its heat header), `finished` whether it reached the finish line.
    static void KeepHeat(const RaceReplay& replay, bool finished, const ChampionshipEvent& event);
    // The heats that prove the total of a finished championship, in event order (each event's
    // qualifying heat, then its final), as replay texts; empty when a heat that counts is not
    // kept or not the player's own finish.
    static std::vector<std::string> ProofOf(const ChampionshipStatus& status, const ChampionshipData& championship);
    // Forgets every kept heat.
    static void Clear();

    // The total championship time of events whose best qualifying times and final heat times
    // are these (event order), summed as the progress model sums it.
    static float TotalTime(const std::vector<std::pair<float, float>>& qualifyingAndFinal);
    // The time a heat's replay recorded at the finish line, if it ends there.
    static std::optional<float> RecordedFinish(const RaceReplay& replay);

private:
    static std::string PathOf(int eventNumber, bool final);
};

}  // namespace arc
