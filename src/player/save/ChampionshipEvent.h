#pragma once
// One event of a championship: the player's heat times and the computer drivers' drawn times.
// A time of -1 marks a heat not raced yet.
#include <cstdint>
#include <memory>
#include <vector>

#include "player/save/DriverResult.h"

namespace arc {

class ChampionshipEvent {
public:
    static constexpr float NOT_RACED = -1.0f;

    ChampionshipEvent() : ChampionshipEvent(0) {}
    // A new event: no heat raced, not completed, no drawn times.
    explicit ChampionshipEvent(int32_t id) : id(id) {}

    int32_t id;  // event number, from 1
    bool isCompleted = false;
    float qualHeat1Result = NOT_RACED;
    float qualHeat2Result = NOT_RACED;
    float qualHeat3Result = NOT_RACED;
    float finalHeatResult = NOT_RACED;  // the final heat alone, without the qualifying time
    bool isCleanFinalRace = false;
    bool hasUnusedTurnsFinalRace = false;
    std::vector<std::shared_ptr<DriverResult>> driversQualifyingResults;
    std::vector<std::shared_ptr<DriverResult>> driversFinalResults;
};

}  // namespace arc
