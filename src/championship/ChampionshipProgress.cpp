// The championship rules that need the catalogue, the phrase table or the save handler: the
// computer drivers' draws, the heat transitions, standings and prize money. Declared with the
// progress records in src/player/save (ChampionshipEvent.h, ChampionshipStatus.h).
#include <algorithm>

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "platform/Log.h"
#include "player/SaveHandler.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/Language.h"

namespace arc {

namespace {
using State = ChampionshipStatus::ChampionshipState;

void SaveRecord() { SaveHandler::Instance().Save(); }

// The ideal time plus a drawn share of it, up to the driver's variation; never faster than ideal.
float DrawTime(float idealTime, float variation) {
    const float share = ChampionshipHandler::Instance().GetRandom().Range(0.0f, variation);
    const float product = idealTime * share;
    return idealTime + ChampionshipEvent::RoundTime(product);
}

const ChampionshipCourseData* CourseOf(const ChampionshipData& championship, int eventId) {
    const ChampionshipCourseData* course = championship.GetCourseDataByNumber(eventId);
    if (!course)
        Debug::LogError("Championship " + championship.GetId() + " has no course for event " + std::to_string(eventId));
    return course;
}

const float* IdealTime(const std::map<int, float>& times, int key) {
    const auto it = times.find(key);
    return it == times.end() ? nullptr : &it->second;
}
}  // namespace

void ChampionshipEvent::GenerateDriverQualifyingResults(const ChampionshipData& championship) {
    if (driversQualifyingResults.empty()) {
        if (const ChampionshipCourseData* course = CourseOf(championship, id)) {
            for (const DriverData& driver : championship.GetDrivers()) {
                const float* ideal = IdealTime(course->idealDriverTimesQual, driver.GetRank());
                if (!ideal) {
                    Debug::LogError("Course " + course->id + " has no qualifying time for rank " + std::to_string(driver.GetRank()));
                    continue;
                }
                driversQualifyingResults.push_back(
                    std::make_shared<DriverResult>(driver.GetIdName(), DrawTime(*ideal, driver.GetVariation())));
            }
        }
    }
    SaveRecord();
}

void ChampionshipEvent::GenerateDriverFinalResults(const ChampionshipData& championship) {
    if (driversFinalResults.empty()) {
        if (const ChampionshipCourseData* course = CourseOf(championship, id)) {
            std::vector<DriverResult> qualified;
            for (const auto& r : driversQualifyingResults)
                if (r) qualified.push_back(*r);
            std::stable_sort(qualified.begin(), qualified.end());
            // The fastest computer qualifier gets the first final time, whatever its rank.
            int order = 1;
            for (const DriverResult& q : qualified) {
                const DriverData* driver = championship.GetDriverByIdName(q.driverId);
                const float* ideal = IdealTime(course->idealDriverTimesFinal, order++);
                if (!driver || !ideal) {
                    Debug::LogError("Course " + course->id + " has no final time for " + q.driverId);
                    continue;
                }
                driversFinalResults.push_back(
                    std::make_shared<DriverResult>(q.driverId, DrawTime(*ideal, driver->GetVariation())));
            }
        }
    }
    SaveRecord();
}

int ChampionshipStatus::GetMaxTurnsCurrentHeat(const ChampionshipCourseData& course) const {
    if (IsQualifyingHeat()) return course.maxTurnsQual;
    return currentState == State::FinalHeat ? course.maxTurnsFinal : 1;
}

int ChampionshipStatus::GetLapsCurrentHeat(const ChampionshipData& championship) const {
    if (IsQualifyingHeat()) return championship.GetNumberOfLapsQual();
    return currentState == State::FinalHeat ? championship.GetNumberOfLapsFinal() : 1;
}

std::string ChampionshipStatus::GetHeatTypeString() const {
    if (IsQualifyingHeat()) return Language::Instance().GetPhrase("QUAL_HEAT_BUTTON", std::to_string(GetQualHeatNumber()));
    if (currentState == State::FinalHeat) return Language::Instance().GetPhrase("FINAL_HEAT_BUTTON");
    return "Heat ???";
}

void ChampionshipStatus::RegisterQualifyingTime(float time) {
    const std::shared_ptr<ChampionshipEvent> event = GetCurrentEvent();
    if (event) {
        switch (currentState) {
            case State::QualHeat1:
                event->RegisterQualHeat1Result(time);
                currentState = State::QualHeat2;
                break;
            case State::QualHeat2:
                event->RegisterQualHeat2Result(time);
                currentState = State::QualHeat3;
                break;
            case State::QualHeat3:
                event->RegisterQualHeat3Result(time);
                currentState = State::FinalHeat;
                break;
            default: break;
        }
    }
    SaveRecord();
}

void ChampionshipStatus::ReportFinalHeatTime(float time, bool cleanRace, bool unusedTurns) {
    if (const std::shared_ptr<ChampionshipEvent> event = GetCurrentEvent()) event->RegisterFinalHeatResult(time, cleanRace, unusedTurns);
    SaveRecord();
}

void ChampionshipStatus::StartNextEvent(const ChampionshipData& championship) {
    if (currentEventNumber < championship.GetNumberOfCourses()) {
        ++currentEventNumber;
        championshipEvents.push_back(std::make_shared<ChampionshipEvent>(currentEventNumber));
        currentState = State::QualHeat1;
    } else {
        currentState = State::ChampionshipFinished;
    }
    SaveRecord();
}

std::vector<DriverStanding> ChampionshipStatus::GetTotalStandings(const ChampionshipData& championship) const {
    std::vector<DriverStanding> standings;
    standings.emplace_back(ChampionshipEvent::DRIVER_PLAYER);
    for (const DriverData& driver : championship.GetDrivers()) standings.emplace_back(driver.GetIdName());
    for (const auto& event : championshipEvents) {
        if (!event || !event->IsCompleted()) continue;
        const std::vector<DriverResult> results = event->GetFinalResults();
        const std::vector<int> positions = ChampionshipEvent::ClassifiedPositions(results);
        for (size_t i = 0; i < results.size(); ++i)
            for (DriverStanding& standing : standings)
                if (standing.driverId == results[i].driverId) {
                    standing.points += ChampionshipData::GetChampionshipPoints(positions[i]);
                    break;
                }
    }
    std::stable_sort(standings.begin(), standings.end(),
                     [](const DriverStanding& a, const DriverStanding& b) { return b < a; });
    return standings;
}

int ChampionshipStatus::GetTotalStandingsPosition(const ChampionshipData& championship) const {
    const std::vector<DriverStanding> standings = GetTotalStandings(championship);
    int position = 0;
    for (size_t i = 0; i < standings.size(); ++i) {
        if (i == 0 || standings[i].points != standings[i - 1].points) position = static_cast<int>(i + 1);
        if (standings[i].driverId == ChampionshipEvent::DRIVER_PLAYER) return position;
    }
    return 0;
}

int ChampionshipStatus::GetTotalStandingsPoints(const ChampionshipData& championship) const {
    for (const DriverStanding& standing : GetTotalStandings(championship))
        if (standing.driverId == ChampionshipEvent::DRIVER_PLAYER) return standing.points;
    return -1;
}

int ChampionshipStatus::GetTotalPrizeMoney(const ChampionshipData& championship) const {
    int money = 0;
    for (const auto& event : championshipEvents) {
        if (!event || !event->IsCompleted()) continue;
        money += championship.GetRankPrizeMoney(event->GetFinalPosition());
        if (event->IsCleanFinalRace()) money += championship.GetCleanRacePrizeMoney();
        if (event->HasUnusedTurnsFinalRace()) money += championship.GetUnusedTurnsPrizeMoney();
    }
    return money;
}

}  // namespace arc
