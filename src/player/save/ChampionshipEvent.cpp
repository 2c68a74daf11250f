#include "player/save/ChampionshipEvent.h"

#include <algorithm>
#include <cmath>

namespace arc {

namespace {
void SortByTime(std::vector<DriverResult>& results) {
    std::stable_sort(results.begin(), results.end());
}

float Largest(const std::vector<std::shared_ptr<DriverResult>>& results) {
    float worst = 0.0f;
    bool any = false;
    for (const auto& r : results)
        if (r && (!any || r->result > worst)) {
            worst = r->result;
            any = true;
        }
    return worst;
}

int PositionOf(const std::vector<DriverResult>& ordered, const std::vector<int>& positions, const std::string& id) {
    for (size_t i = 0; i < ordered.size(); ++i)
        if (ordered[i].driverId == id) return positions[i];
    return 0;
}
}  // namespace

void ChampionshipEvent::RegisterFinalHeatResult(float time, bool cleanRace, bool unusedTurns) {
    finalHeatResult = time;
    isCompleted = true;
    isCleanFinalRace = cleanRace;
    hasUnusedTurnsFinalRace = unusedTurns;
}

float ChampionshipEvent::GetBestQualifyingTime() const {
    float best = qualHeat1Result;
    if (qualHeat2Result != NOT_RACED && qualHeat2Result < best) best = qualHeat2Result;
    if (qualHeat3Result != NOT_RACED && qualHeat3Result < best) best = qualHeat3Result;
    return best;
}

std::vector<DriverResult> ChampionshipEvent::GetQualifyingResults() const {
    std::vector<DriverResult> results;
    for (const auto& r : driversQualifyingResults)
        if (r) results.push_back(*r);
    results.emplace_back(DRIVER_PLAYER, GetBestQualifyingTime());
    SortByTime(results);
    return results;
}

int ChampionshipEvent::GetQualifyingPosition() const {
    const auto results = GetQualifyingResults();
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i].driverId == DRIVER_PLAYER) return static_cast<int>(i + 1);
    return 0;
}

std::vector<DriverResult> ChampionshipEvent::GetFinalResults() const {
    std::vector<DriverResult> results;
    for (const DriverResult& qualified : GetQualifyingResults()) {
        if (qualified.driverId == DRIVER_PLAYER) {
            results.emplace_back(DRIVER_PLAYER, qualified.result + finalHeatResult);
            continue;
        }
        for (const auto& heat : driversFinalResults)
            if (heat && heat->driverId == qualified.driverId) {
                results.emplace_back(qualified.driverId, qualified.result + heat->result);
                break;
            }
    }
    SortByTime(results);
    return results;
}

std::vector<int> ChampionshipEvent::ClassifiedPositions(const std::vector<DriverResult>& ordered) {
    std::vector<int> positions(ordered.size());
    for (size_t i = 0; i < ordered.size(); ++i)
        positions[i] = i > 0 && ordered[i].result == ordered[i - 1].result ? positions[i - 1] : static_cast<int>(i + 1);
    return positions;
}

int ChampionshipEvent::GetFinalPosition() const {
    const auto results = GetFinalResults();
    return PositionOf(results, ClassifiedPositions(results), DRIVER_PLAYER);
}

float ChampionshipEvent::GetDriverFinalResult(const std::string& driverId) const {
    for (const DriverResult& r : GetFinalResults())
        if (r.driverId == driverId) return r.result;
    return 0.0f;
}

float ChampionshipEvent::GetOpponentWorstQualifyingTime() const { return Largest(driversQualifyingResults); }

float ChampionshipEvent::GetOpponentWorstFinalTime() const { return Largest(driversFinalResults); }

float ChampionshipEvent::GetTotalEventsTime(const std::vector<std::shared_ptr<ChampionshipEvent>>& events) {
    return GetTotalEventsTime(events, static_cast<int>(events.size()));
}

float ChampionshipEvent::GetTotalEventsTime(const std::vector<std::shared_ptr<ChampionshipEvent>>& events, int maxEventNumber) {
    float total = 0.0f;
    for (size_t i = 0; i < events.size() && static_cast<int>(i) < maxEventNumber; ++i)
        if (events[i] && events[i]->isCompleted) total += events[i]->GetBestQualifyingTime() + events[i]->finalHeatResult;
    return total;
}

int ChampionshipEvent::CountCourseWins(const std::vector<std::shared_ptr<ChampionshipEvent>>& events) {
    int wins = 0;
    for (const auto& event : events)
        if (event && event->isCompleted && event->GetFinalPosition() == 1) ++wins;
    return wins;
}

float ChampionshipEvent::RoundTime(float seconds) {
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<float>(std::nearbyint(static_cast<double>(seconds) * 100.0) / 100.0);
}

}  // namespace arc
