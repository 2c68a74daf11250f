#pragma once
// The championship catalogue: every championship the game offers, its computer drivers, its
// events (one per course) with the ideal times the drivers' results are drawn from, the laps and
// turns of its heats, prize money and podium diamonds. Read once from the "championship"
// resource by ChampionshipDataParser and never changed afterwards; progress records refer to its
// entries by their string ids.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "courses/CourseData.h"
#include "platform/Math.h"

namespace arc {

class XmlReader;

// One computer driver. `name` is both the driver's id in every result and standing and the phrase
// key of the displayed name.
class DriverData {
public:
    DriverData(std::string name, int rank, float resultVariation)
        : name(std::move(name)), rank(rank), resultVariation(resultVariation) {}

    const std::string& GetIdName() const { return name; }
    std::string GetTranslatedName() const;
    int GetRank() const { return rank; }
    // Largest relative slowdown of a drawn heat time (0.05: up to 5 % slower than the ideal time).
    float GetVariation() const { return resultVariation; }

    std::string name;
    int rank;  // 1 for the strongest: the key into an event's qualifying ideal times
    float resultVariation;
};

// One event of a championship: a closed circuit of a course scene, raced over the championship's
// qualifying and final laps.
class ChampionshipCourseData {
public:
    explicit ChampionshipCourseData(std::string id) : id(std::move(id)) {}

    std::string GetTranslatedName() const;
    // The "times" attribute: bar-separated seconds stored under keys 1, 2, ... (a second element
    // of the same name overwrites the keys it lists). Throws CatalogueError on a bad number.
    void SetIdealDriverTimesQual(XmlReader& reader, const std::string& text);
    void SetIdealDriverTimesFinal(XmlReader& reader, const std::string& text);

    std::string id;  // the level name in analytics
    std::string name;  // phrase key
    int number = 0;  // event number, from 1
    std::string scenePath;
    std::string iconUrl;
    int maxTurnsQual = 0;
    int maxTurnsFinal = 0;
    std::vector<Vec3> flyoverPoints;
    std::optional<CameraSetting> cameraSetting;
    CourseCarSetting carSetting;
    std::string finishlineObjectName;
    std::string midwayPointObjectName;
    std::map<int, float> idealDriverTimesQual;   // by driver rank
    std::map<int, float> idealDriverTimesFinal;  // by qualifying order among the computer drivers
};

class ChampionshipData {
public:
    // Positions 1 to 8 of an event earn these points; any other position none.
    static constexpr int POINTS[8] = {10, 8, 6, 5, 4, 3, 2, 1};

    explicit ChampionshipData(std::string id) : championshipId(std::move(id)) {}

    const std::string& GetId() const { return championshipId; }
    std::string GetTranslatedChampionshipName() const;
    // Prize for an event's final position; 0 for a position the catalogue gives none.
    int GetRankPrizeMoney(int rank) const;
    int GetCleanRacePrizeMoney() const { return cleanRacePrizeMoney; }
    int GetUnusedTurnsPrizeMoney() const { return unusedTurnsPrizeMoney; }
    // Diamonds for total position 1, 2 or 3; 0 for any other position or one not listed.
    int GetRankRewards(int rank) const;
    int GetNumberOfLapsQual() const { return lapsQualification; }
    int GetNumberOfLapsFinal() const { return lapsFinal; }
    static int GetChampionshipPoints(int position);
    // The first event with that number, or null.
    const ChampionshipCourseData* GetCourseDataByNumber(int number) const;
    int GetNumberOfCourses() const { return static_cast<int>(courses.size()); }
    // The first driver with that id name, or null.
    const DriverData* GetDriverByIdName(const std::string& idName) const;
    const std::string& GetLeaderboardId() const { return leaderboardId; }
    const std::vector<DriverData>& GetDrivers() const { return drivers; }
    const std::vector<ChampionshipCourseData>& GetCourses() const { return courses; }

    // The raw attribute texts of <prizeMoney> and <rewards>; CatalogueError on a bad number.
    void SetPrizeMoney(XmlReader& reader, const std::optional<std::string>& rank, const std::optional<std::string>& cleanRace,
                       const std::optional<std::string>& unusedTurns);
    void SetRankRewards(XmlReader& reader, const std::optional<std::string>& rank);

    std::string championshipId;
    std::string championshipName;  // phrase key
    std::map<int, int> rankPrizeMoney;
    int cleanRacePrizeMoney = 0;
    int unusedTurnsPrizeMoney = 0;
    int lapsQualification = 0;
    int lapsFinal = 0;
    std::string leaderboardId;
    std::vector<DriverData> drivers;
    std::vector<ChampionshipCourseData> courses;
    std::map<int, int> rankRewards;
};

}  // namespace arc
