#include "courses/CourseStatisticHandler.h"

#include <algorithm>
#include <stdexcept>

#include "courses/CourseHandler.h"
#include "player/DiamondHandler.h"
#include "player/SaveHandler.h"

namespace arc {

namespace {
// The record's list, with an entry for every catalogue course, in catalogue order after the
// entries it already had.
std::vector<std::shared_ptr<CourseStatistics>>& CompletedList() {
    auto& list = SaveHandler::Instance().GetSaveData().courseStatistics;
    for (const auto& course : CourseHandler::Instance().GetAllCourseData()) {
        // A course without a name is filed under the empty string, so several nameless courses
        // share one entry.
        const std::string& name = course->name.value_or("");
        // Null entries are passed over here, so they neither match a name nor get dereferenced.
        const bool present = std::any_of(list.begin(), list.end(), [&](const auto& e) { return e && e->courseName == name; });
        // Growing the list may move the pointers but not the objects they own, so a
        // CourseStatistics reference held by a caller, as in IsUnlocked, survives it.
        if (!present) list.push_back(std::make_shared<CourseStatistics>(name));
    }
    return list;
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

CourseStatisticHandler& CourseStatisticHandler::Instance() {
    static CourseStatisticHandler instance;
    return instance;
}

std::shared_ptr<CourseStatistics> CourseStatisticHandler::GetStatisticsForCourse(const std::string& courseName) const {
    Dictionary all = GetAllCourseStatistics();
    const auto found = all.find(courseName);
    // The list was completed just before, so a catalogue course is always found.
    if (found == all.end()) throw std::out_of_range("no course records for '" + courseName + "'");
    return found->second;
}

CourseStatisticHandler::Dictionary CourseStatisticHandler::GetAllCourseStatistics() const {
    Dictionary all;
    for (const auto& entry : CompletedList())
        if (entry) all[entry->courseName] = entry;
    return all;
}

int CourseStatisticHandler::GetTotalTrophiesWon() const {
    int total = 0;
    // Summing over the map rather than the list means that entries sharing a name count once, and
    // that no null entry reaches the dereference.
    for (const auto& [name, entry] : GetAllCourseStatistics()) total += GetNumberOfClearedChallenges(*entry);
    return total;
}

bool HasFewerTurns(const CourseLapStatistics& lap, const CourseLapStatistics& anotherStatistic) {
    return lap.turnsUsed < anotherStatistic.turnsUsed;
}

bool HasFasterTime(const CourseLapStatistics& lap, const CourseLapStatistics& anotherStatistic) {
    return lap.lapTime < anotherStatistic.lapTime;
}

bool IsTimeRecord(const CourseStatistics& records, const CourseLapStatistics& result) {
    // The empty test must come first, because front() on an empty vector is undefined.
    return records.fastestTime.empty() || HasFasterTime(result, *records.fastestTime.front());
}

bool IsTurnRecord(const CourseStatistics& records, const CourseLapStatistics& result) {
    return records.fewestTurns.empty() || HasFewerTurns(result, *records.fewestTurns.front());
}

std::vector<std::string> GetClearedChallengesInLap(const CourseStatistics& records, const CourseLapStatistics& result) {
    std::vector<std::string> cleared;
    const auto course = CourseHandler::Instance().GetCourseData(records.courseName);
    if (!course) return cleared;
    for (const CourseChallenge& challenge : course->challenges) {
        const std::string& id = challenge.GetId();
        // The second Contains keeps an id that appears twice in the course from being awarded
        // twice by one lap.
        if (challenge.IsChallengeCleared(result) && !Contains(records.clearedChallenges, id) && !Contains(cleared, id))
            cleared.push_back(id);
    }
    return cleared;
}

void UpdateRecords(CourseStatistics& records, const CourseLapStatistics& result) {
    // One object for both lists, so that a lap setting both records is stored once.
    const auto lap = std::make_shared<CourseLapStatistics>(result);
    // assign(1, lap) drops the whole old list, leaving one element. With a record of 41.5, a lap
    // of 41.5 changes nothing and a lap of 41.2 replaces it.
    if (IsTimeRecord(records, result)) records.fastestTime.assign(1, lap);
    if (IsTurnRecord(records, result)) records.fewestTurns.assign(1, lap);
    // The new ids are gathered completely before the first is appended, so growing
    // clearedChallenges cannot disturb the search that reads it.
    for (std::string& id : GetClearedChallengesInLap(records, result)) records.clearedChallenges.push_back(std::move(id));
}

std::string GetFewestTurnsText(const CourseStatistics& records) {
    return records.fewestTurns.empty() ? "-" : std::to_string(records.fewestTurns.front()->turnsUsed);
}

std::string GetFastestTimeText(const CourseStatistics& records) {
    return records.fastestTime.empty() ? "-" : FormatSeconds(records.fastestTime.front()->lapTime);
}

int GetNumberOfClearedChallenges(const CourseStatistics& records) {
    return static_cast<int>(records.clearedChallenges.size());
}

bool IsUnlocked(const CourseStatistics& records) {
    if (records.hasPaidToUnlock) return true;
    const auto course = CourseHandler::Instance().GetCourseData(records.courseName);
    // Reaching the threshold exactly is enough: with an unlockTrophyAmount of 5, a total of 5
    // opens the course and 4 does not.
    return course && CourseStatisticHandler::Instance().GetTotalTrophiesWon() >= course->unlockTrophyAmount;
}

void UnlockedCourseByPaying(CourseStatistics& records) { records.hasPaidToUnlock = true; }

void PayToUnlockCourse(CourseStatistics& records, int diamondCost) {
    SaveHandler::Action action;
    DiamondHandler::Instance().ConsumeDiamonds(diamondCost);
    UnlockedCourseByPaying(records);
    SaveHandler::Instance().Save();
}

std::string ToString(const CourseStatistics& records) {
    return records.courseName + " " + std::to_string(records.fewestTurns.size()) + " " +
           std::to_string(records.fastestTime.size());
}

}  // namespace arc
