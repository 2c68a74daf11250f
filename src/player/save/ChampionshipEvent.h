#pragma once
// One event of a championship: the player's heat times and the computer drivers' drawn times,
// and the event's rules: best qualifying time, the qualifying and event classifications.
// A time of -1 marks a heat not raced yet.
//
// The operations that need the championship catalogue (drawing the computer drivers' times) are
// defined with the catalogue, in src/championship/ChampionshipProgress.cpp: only code linked with
// the championship library calls them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/save/DriverResult.h"

namespace arc {

class ChampionshipData;

class ChampionshipEvent {
public:
    static constexpr float NOT_RACED = -1.0f;
    // The player's id in every result and standing, and the phrase key of the player's name.
    static constexpr const char* DRIVER_PLAYER = "DRIVER_PLAYER";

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

    bool IsCompleted() const { return isCompleted; }
    bool IsCleanFinalRace() const { return isCleanFinalRace; }
    bool HasUnusedTurnsFinalRace() const { return hasUnusedTurnsFinalRace; }
    float GetQualHeat1Result() const { return qualHeat1Result; }
    float GetQualHeat2Result() const { return qualHeat2Result; }
    float GetQualHeat3Result() const { return qualHeat3Result; }
    // The final may be raced once the first qualifying heat has a time.
    bool IsFinalHeatAvailable() const { return qualHeat1Result != NOT_RACED; }

    // Qualifying times are kept in hundredths (halves to the even digit); the final heat's as given.
    void RegisterQualHeat1Result(float time) { qualHeat1Result = RoundTime(time); }
    void RegisterQualHeat2Result(float time) { qualHeat2Result = RoundTime(time); }
    void RegisterQualHeat3Result(float time) { qualHeat3Result = RoundTime(time); }
    void RegisterFinalHeatResult(float time, bool cleanRace, bool unusedTurns);

    // The smallest raced qualifying time (heat 1's when it is the only one).
    float GetBestQualifyingTime() const;

    // Draws the computer drivers' qualifying (final heat) times once, from the catalogue's ideal
    // times; a second call draws nothing. Both save the save record.
    void GenerateDriverQualifyingResults(const ChampionshipData& championship);
    void GenerateDriverFinalResults(const ChampionshipData& championship);

    // The computer drivers' qualifying times and the player's best, fastest first.
    std::vector<DriverResult> GetQualifyingResults() const;
    // The player's row in that list, from 1 (equal times share no position here); 0 if absent.
    int GetQualifyingPosition() const;
    // The event classification: qualifying time plus final heat time, fastest first; a computer
    // driver without a final heat time is left out. Before the player's final the player's entry
    // means nothing.
    std::vector<DriverResult> GetFinalResults() const;
    // The player's position in it, equal times sharing one (1, 1, 3); 0 if absent.
    int GetFinalPosition() const;
    // A driver's classified time in the event; 0 if absent.
    float GetDriverFinalResult(const std::string& driverId) const;
    // The slowest computer qualifying time, and final heat time alone (0 before they are drawn).
    float GetOpponentWorstQualifyingTime() const;
    float GetOpponentWorstFinalTime() const;

    // The positions of a list ordered by time: an entry as fast as the previous one keeps its
    // position, any other entry's position is its row number (1, 1, 3).
    static std::vector<int> ClassifiedPositions(const std::vector<DriverResult>& ordered);
    // The player's classified times summed over the completed events among the first
    // maxEventNumber (all of them without the limit).
    static float GetTotalEventsTime(const std::vector<std::shared_ptr<ChampionshipEvent>>& events);
    static float GetTotalEventsTime(const std::vector<std::shared_ptr<ChampionshipEvent>>& events, int maxEventNumber);
    // Completed events of the list that the player finished first (a shared first place counts).
    static int CountCourseWins(const std::vector<std::shared_ptr<ChampionshipEvent>>& events);
    // Seconds to hundredths, halfway cases to the even digit (30.125 gives 30.12, 30.375 gives 30.38).
    static float RoundTime(float seconds);
};

}  // namespace arc
