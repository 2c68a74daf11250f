/*
 * Starts a championship status with its first event already in the list, and gives the names of
 * the states.
 */
#include "player/save/ChampionshipStatus.h"

#include <utility>

namespace arc {

ChampionshipStatus::ChampionshipStatus() : ChampionshipStatus(DEFAULT_CHAMPIONSHIP_ID) {}

ChampionshipStatus::ChampionshipStatus(std::string championshipId) : currentChampionshipId(std::move(championshipId)) {
    championshipEvents.push_back(std::make_shared<ChampionshipEvent>(1));
}

const char* ChampionshipStateName(ChampionshipStatus::ChampionshipState state) {
    static const char* const NAMES[] = {"QualHeat1", "QualHeat2", "QualHeat3", "FinalHeat", "ChampionshipFinished"};
    auto v = static_cast<int32_t>(state);
    // The range test guards the index: 4 gives "ChampionshipFinished", while 5 or -1 gives null.
    return v >= 0 && v < 5 ? NAMES[v] : nullptr;
}

}  // namespace arc
