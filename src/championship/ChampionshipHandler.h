#pragma once
// The one way in to championship data for screens and the race: owns the championship
// catalogue, finds the championship in progress with its current event and course, answers
// questions about the player's history (wins, best position, best total time), and archives a
// championship when the player starts another one.
//
// It holds no progress of its own: the championship in progress (the save record's
// championshipStatus, one element) and the history (championshipHistory) are read from the save
// handler on every call, so a replaced save record is used at once.
//
//   ChampionshipHandler& champs = ChampionshipHandler::Instance();
//   const ChampionshipCourseData* course = champs.GetCurrentChampionshipCourseData();
#include <memory>
#include <string>
#include <vector>

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipRandom.h"
#include "player/save/ChampionshipHistory.h"
#include "player/save/ChampionshipStatus.h"

namespace arc {

class ChampionshipHandler {
public:
    // A total time that no run reaches: the start of the best-time searches.
    static constexpr float NO_TOTAL_TIME = 10000.0f;
    // The best position of a championship never completed.
    static constexpr int NO_POSITION = 1000;

    // Created on first access by reading the "championship" resource. A bad catalogue throws
    // CatalogueError and no handler is kept, so the next access tries again.
    static ChampionshipHandler& Instance();
    // Forgets the handler (tests), or installs one read from a given document.
    static void Reset();
    static ChampionshipHandler& InstallFrom(const std::string& championshipXml);

    const std::vector<std::shared_ptr<const ChampionshipData>>& GetChampionshipDataList() const { return championshipDataList; }
    // The championship in progress (element 0 of the save record's list; a record that lost it
    // gets a fresh status for championship "1").
    ChampionshipStatus& GetCurrentStatus();
    std::shared_ptr<ChampionshipEvent> GetCurrentEvent();
    // The catalogue entry of the championship in progress, or of an id; null if absent.
    std::shared_ptr<const ChampionshipData> GetCurrentChampionshipData();
    std::shared_ptr<const ChampionshipData> GetChampionshipDataFromId(const std::string& id) const;
    // The current championship's course numbered the current event number; null if absent.
    const ChampionshipCourseData* GetCurrentChampionshipCourseData();
    // The current course's car setting (a default one when there is no current course).
    CourseCarSetting GetCurrentCourseCarSetting();

    // Course wins over the history and the championship in progress.
    int GetNumberOfCourseWins();
    // Won: an archived completed run with position 1, or the championship in progress finished
    // in position 1 (equal points at the top count as a win).
    bool HasWonChampionship(const std::string& id);
    std::vector<std::shared_ptr<ChampionshipHistory>>& GetHistory();
    // Archives the championship in progress, finished or not, and starts the one of that id at
    // its first event. Saves.
    void ArchiveAndStartNew(const std::string& newChampionshipId);
    // The best standings position of completed runs, NO_POSITION when there is none.
    int GetBestPositionInChampionship(const std::string& id);
    // The smallest total time of completed runs; -1 when there is none.
    float GetBestTotalTimeInChampionship(const std::string& id);
    // The archived completed run with the smallest total time (the earliest of equal ones): its
    // total over events 1 to maxEventNumber; -1 when there is none. The run in progress is not
    // considered.
    float GetBestArchivedTimeUntilEventInChampionship(const std::string& id, int maxEventNumber);

    // The source of the computer drivers' draws (the platform's generator unless replaced).
    ChampionshipRandom& GetRandom() { return *random; }
    void SetRandom(std::unique_ptr<ChampionshipRandom> source);

private:
    explicit ChampionshipHandler(std::vector<std::shared_ptr<const ChampionshipData>> list);
    // The championship in progress counts for an id when it is that championship and finished.
    bool CurrentCounts(const std::string& id);

    std::vector<std::shared_ptr<const ChampionshipData>> championshipDataList;
    std::unique_ptr<ChampionshipRandom> random;
};

}  // namespace arc
