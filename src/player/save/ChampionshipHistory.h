#pragma once
// An archived championship, filled by the championship handler when the player starts another
// one. Its events are the records the status held (the same objects, not copies).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/save/ChampionshipEvent.h"

namespace arc {

class ChampionshipHistory {
public:
    bool isChampionshipCompleted = false;  // it had reached ChampionshipFinished
    std::string championshipId;
    int32_t totalPosition = 0;  // the player's standings position when archived
    int32_t totalPoints = 0;
    int32_t totalMoney = 0;
    std::vector<std::shared_ptr<ChampionshipEvent>> championshipEvents;

    // Completed events the player finished first (a shared first place counts).
    int GetNumberOfCourseWins() const { return ChampionshipEvent::CountCourseWins(championshipEvents); }
};

}  // namespace arc
