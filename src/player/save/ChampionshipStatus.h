#pragma once
// The championship in progress: which heat of which event comes next, and the events so far
// (the event numbered n is element n - 1 and has id n). Its operations are the championship's
// rule book: heat transitions, standings, prize money and course wins.
//
// The operations that need the catalogue, the phrase table or the save handler (registering
// times, moving on, standings and prizes, the heat's title) are defined with the catalogue, in
// src/championship/ChampionshipProgress.cpp: only code linked with the championship library calls
// them. Every transition but StartFinalHeat saves the save record before it returns.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/save/ChampionshipEvent.h"
#include "player/save/DriverStanding.h"

namespace arc {

class ChampionshipCourseData;
class ChampionshipData;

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

    ChampionshipState GetState() const { return currentState; }
    const std::string& GetCurrentChampionshipId() const { return currentChampionshipId; }
    int32_t GetCurrentEventNumber() const { return currentEventNumber; }
    const std::vector<std::shared_ptr<ChampionshipEvent>>& GetEvents() const { return championshipEvents; }
    // The event numbered currentEventNumber; null when the list does not hold it.
    std::shared_ptr<ChampionshipEvent> GetCurrentEvent() const { return GetEventByNumber(currentEventNumber); }
    // The event numbered n; null below 1, above the current event number or beyond the list.
    std::shared_ptr<ChampionshipEvent> GetEventByNumber(int n) const;

    bool IsQualifyingHeat() const;
    // 1, 2 or 3 in a qualifying heat; -1 otherwise.
    int GetQualHeatNumber() const;
    // Turns and laps of the coming heat: the qualifying or final figure; 1 once finished.
    int GetMaxTurnsCurrentHeat(const ChampionshipCourseData& course) const;
    int GetLapsCurrentHeat(const ChampionshipData& championship) const;
    // "Qualifying heat 2", "Final", or "Heat ???" once finished.
    std::string GetHeatTypeString() const;

    // The qualifying heat's time goes to the current event and the next heat comes up; after the
    // third heat the final. In the final or a finished championship nothing is stored.
    void RegisterQualifyingTime(float time);
    void ReportFinalHeatTime(float time, bool cleanRace, bool unusedTurns);
    // The player skips the remaining qualifying heats. Does not save.
    void StartFinalHeat() { currentState = ChampionshipState::FinalHeat; }
    // The next event's first qualifying heat, or ChampionshipFinished after the last event.
    void StartNextEvent(const ChampionshipData& championship);

    // The player and every catalogue driver with the points of the completed events, most points
    // first.
    std::vector<DriverStanding> GetTotalStandings(const ChampionshipData& championship) const;
    // The player's position in them (equal points share one); 0 if absent.
    int GetTotalStandingsPosition(const ChampionshipData& championship) const;
    // The player's points; -1 if absent.
    int GetTotalStandingsPoints(const ChampionshipData& championship) const;
    // Position prizes and the clean-race and unused-turns bonuses of the completed events.
    int GetTotalPrizeMoney(const ChampionshipData& championship) const;
    // Completed events the player finished first (a shared first place counts).
    int GetNumberOfCourseWins() const;
};

// "QualHeat1" ... "ChampionshipFinished", or null for a value without a name.
const char* ChampionshipStateName(ChampionshipStatus::ChampionshipState state);

}  // namespace arc
