#pragma once
// The championship in progress: which heat of which event comes next, and the events so far
// (the event numbered n is element n - 1 and has id n).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/save/ChampionshipEvent.h"

namespace arc {

class ChampionshipStatus {
public:
    // Stored as its 32-bit value; a file may hold values outside the named ones.
    enum class ChampionshipState : int32_t {
        QualHeat1 = 0,
        QualHeat2 = 1,
        QualHeat3 = 2,
        FinalHeat = 3,
        ChampionshipFinished = 4,
    };

    static constexpr const char* DEFAULT_CHAMPIONSHIP_ID = "1";

    // A status for championship "1": a fresh save file and a reset.
    ChampionshipStatus();
    // A status for the catalogue entry with this id. Either way it starts in QualHeat1 with
    // event number 1 and one new event with id 1.
    explicit ChampionshipStatus(std::string championshipId);

    ChampionshipState currentState = ChampionshipState::QualHeat1;
    std::string currentChampionshipId;
    int32_t currentEventNumber = 1;
    std::vector<std::shared_ptr<ChampionshipEvent>> championshipEvents;
};

// "QualHeat1" ... "ChampionshipFinished", or null for a value without a name.
const char* ChampionshipStateName(ChampionshipStatus::ChampionshipState state);

}  // namespace arc
