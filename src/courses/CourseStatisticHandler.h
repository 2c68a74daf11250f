#pragma once
// The player's records on the challenge courses: the fastest lap, the lap with the fewest turns,
// the challenges ever cleared (the trophies) and whether a course was bought open.
//
// The records live in the live save record's courseStatistics list. The handler keeps no copy
// and no references: every call reads SaveHandler::Instance().GetSaveData() anew, so after the
// record is replaced (a data reset, or a save read from the cloud) every caller sees the new
// record's entries at once and nothing refers to the old one. Each call also completes the list:
// every catalogue course without an entry gets an empty one appended to the record itself (saved
// with the record's next save). Entries whose course left the catalogue stay and keep counting
// towards the trophy total, so a course once open stays open.
//
// Entries handed out are the record's own objects: a change made through them is a change of the
// save record. Hold them only for the moment; after a replacement they belong to the old record.
// Nothing here saves; the result screen saves after folding a lap in.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "player/save/CourseLapStatistics.h"
#include "player/save/CourseStatistics.h"

namespace arc {

class CourseStatisticHandler {
public:
    using Dictionary = std::map<std::string, std::shared_ptr<CourseStatistics>>;

    // The handler lives for the run; it holds no state, so its creation time does not matter.
    static CourseStatisticHandler& Instance();

    // The entry of a course name. A name with no entry (not in the catalogue and never in the
    // record) is a programming error: throws std::out_of_range.
    std::shared_ptr<CourseStatistics> GetStatisticsForCourse(const std::string& courseName) const;
    // Course name to entry, over the whole record; of two entries with one name the later wins.
    Dictionary GetAllCourseStatistics() const;
    // Cleared challenges over every entry of the dictionary, catalogue or not.
    int GetTotalTrophiesWon() const;
};

// The operations on one lap and one course's records.

// This lap used fewer turns / was faster than the other (strictly).
bool HasFewerTurns(const CourseLapStatistics& lap, const CourseLapStatistics& anotherStatistic);
bool HasFasterTime(const CourseLapStatistics& lap, const CourseLapStatistics& anotherStatistic);

// Whether the lap would set the record: always with no record yet; an equal value is no record.
bool IsTimeRecord(const CourseStatistics& records, const CourseLapStatistics& result);
bool IsTurnRecord(const CourseStatistics& records, const CourseLapStatistics& result);
// The challenges of the catalogue course that this lap clears and that were not cleared before,
// in catalogue order; empty for a course no longer in the catalogue.
std::vector<std::string> GetClearedChallengesInLap(const CourseStatistics& records, const CourseLapStatistics& result);
// Folds a finished lap in: it replaces the time record and/or the turn record when it beats them
// (a lap that sets both is one object in both lists), then its newly cleared challenges are added
// in catalogue order. Records only improve; cleared challenges are only added.
void UpdateRecords(CourseStatistics& records, const CourseLapStatistics& result);

// "-" with no record, else the turn count / the time as "00.00".
std::string GetFewestTurnsText(const CourseStatistics& records);
std::string GetFastestTimeText(const CourseStatistics& records);
int GetNumberOfClearedChallenges(const CourseStatistics& records);

// Open when bought, or when the trophy total reaches the catalogue course's unlockTrophyAmount.
// A course no longer in the catalogue is open only when it was bought.
bool IsUnlocked(const CourseStatistics& records);
void UnlockedCourseByPaying(CourseStatistics& records);
// Takes the diamonds and marks the course paid open, in one save.
void PayToUnlockCourse(CourseStatistics& records, int diamondCost);
// "name turnRecords timeRecords", for logs: "Palm Island 1 1 1".
std::string ToString(const CourseStatistics& records);

}  // namespace arc
