#include "player/save/ChampionshipStatus.h"

#include <utility>

namespace arc {

namespace {
using State = ChampionshipStatus::ChampionshipState;
}  // namespace

ChampionshipStatus::ChampionshipStatus() : ChampionshipStatus(DEFAULT_CHAMPIONSHIP_ID) {}

ChampionshipStatus::ChampionshipStatus(std::string championshipId) : currentChampionshipId(std::move(championshipId)) {
    championshipEvents.push_back(std::make_shared<ChampionshipEvent>(1));
}

std::shared_ptr<ChampionshipEvent> ChampionshipStatus::GetEventByNumber(int n) const {
    if (n < 1 || n > currentEventNumber || static_cast<size_t>(n) > championshipEvents.size()) return nullptr;
    return championshipEvents[static_cast<size_t>(n - 1)];
}

bool ChampionshipStatus::IsQualifyingHeat() const {
    return currentState == State::QualHeat1 || currentState == State::QualHeat2 || currentState == State::QualHeat3;
}

int ChampionshipStatus::GetQualHeatNumber() const {
    switch (currentState) {
        case State::QualHeat1: return 1;
        case State::QualHeat2: return 2;
        case State::QualHeat3: return 3;
        default: return -1;
    }
}

int ChampionshipStatus::GetNumberOfCourseWins() const { return ChampionshipEvent::CountCourseWins(championshipEvents); }

const char* ChampionshipStateName(ChampionshipStatus::ChampionshipState state) {
    static const char* const NAMES[] = {"QualHeat1", "QualHeat2", "QualHeat3", "FinalHeat", "ChampionshipFinished"};
    auto v = static_cast<int32_t>(state);
    // The range test guards the index: 4 gives "ChampionshipFinished", while 5 or -1 gives null.
    return v >= 0 && v < 5 ? NAMES[v] : nullptr;
}

}  // namespace arc
