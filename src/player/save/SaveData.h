#pragma once
// The whole persisted state of the player, and its file form: 30 values, each one complete
// MS-NRBF stream, concatenated in field order with nothing around them.
//
// Fields are public and changed in place by the parts of the game that own them; every change is
// followed by a save of the whole record. List entries that are records are shared pointers, as
// other parts keep references to them (a course's records, events taken into the history).
#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/nrbf/DateTime.h"
#include "player/save/ChampionshipHistory.h"
#include "player/save/ChampionshipStatus.h"
#include "player/save/CourseStatistics.h"
#include "player/save/DayCountMap.h"
#include "player/save/SaveFormat.h"

namespace arc {

// Where one value lay in a file.
struct SaveStreamSpan {
    size_t offset = 0;
    size_t length = 0;
};

// What a load read. On failure `error` gives the value and the reason; the values before it
// were taken into the record, the rest were left as they were.
struct SaveLoadReport {
    int32_t fileVersion = 0;  // savefileVersion as the file gave it (0 if value 1 was not read)
    int valuesRead = 0;
    std::vector<SaveStreamSpan> streams;  // one per value read
    size_t endOffset = 0;                 // just past the last value read
    std::string error;
    // Libraries in first-declared order and record counts, over the values read.
    std::vector<std::string> libraries;
    std::vector<int> recordCounts;

    bool Ok() const { return error.empty(); }
};

class SaveData {
public:
    static constexpr int32_t SAVEFILE_VERSION = 4;
    static constexpr int VALUE_COUNT = 30;
    // A save file longer than this is not read (a record of every course and a long
    // championship history takes well under a megabyte).
    static constexpr size_t MAX_FILE_BYTES = size_t{8} << 20;

    // A new record: the defaults, with one new championship status.
    SaveData();

    int32_t savefileVersion = SAVEFILE_VERSION;
    int32_t totalPlaytimeInSeconds = 0;
    std::vector<std::shared_ptr<CourseStatistics>> courseStatistics;
    int32_t ticketChallengeCount = 15;
    int32_t ticketChallengeFreeCount = 5;
    int32_t ticketCareerCount = 5;
    int32_t ticketCareerFreeCount = 5;
    int32_t coinsCount = 500;
    std::deque<DateTime> regainChallengeTicketsTimes;  // oldest first
    std::deque<DateTime> regainCareerTicketsTimes;
    DayCountMap regainedChallengeTicketsPerDay;
    DayCountMap regainedCareerTicketsPerDay;
    std::vector<int32_t> rewardGivenDates;  // day keys
    std::string lastPlayedChallengeCourse = "Palm Island 1";
    int32_t diamondsCount = 0;
    DayCountMap rewardedAdsBlueTicketPerDay;
    DayCountMap rewardedAdsGreenTicketPerDay;
    bool hasRequestedRewardedAd = false;
    bool hasConsentedToPersonalizedAds = false;
    std::vector<std::shared_ptr<ChampionshipHistory>> championshipHistory;
    std::vector<std::shared_ptr<ChampionshipStatus>> championshipStatus;  // always exactly one
    bool hasNeverViewedWelcomeTutorial = true;
    bool hasNeverViewedChampionshipTutorial = true;
    bool hasNeverViewedChallengeTutorial = true;
    std::string assistantId = "ASSISTANT_FEMALE_1";
    std::vector<std::string> clearedAchievements;
    bool hasDisplayedReviewQuestion = false;
    std::vector<std::string> rewardedChallengeCourses;  // from version 2
    std::vector<std::string> boughtOneTimeProducts;     // from version 3
    bool hasReceivedTutorialReward = false;             // from version 4

    // A file written by a later version of the game: its version and the bytes of the values it
    // holds after value 30, which this version does not know. A save writes that version and
    // those bytes back after the 30 values, so the later game finds its own values again and
    // the file is not downgraded. Zero and empty for files of this version or older.
    int32_t laterFileVersion = 0;
    std::vector<uint8_t> laterValues;

    // Writes all 30 values in order (savefileVersion as the field holds it, or laterFileVersion
    // with laterValues after them).
    void Save(std::ostream& out, const SaveFormat& format = SaveFormat()) const;
    std::vector<uint8_t> Serialize(const SaveFormat& format = SaveFormat()) const;

    // Reads values over the current contents, following the version gates: values 1-27 always,
    // 28 from version 2, 29 from version 3, 30 from version 4; anything after value 30 is left
    // unread. The version read is reported, not stored: savefileVersion keeps its value; a file
    // of a later version that reads completely sets laterFileVersion and laterValues. Values
    // the file does not reach keep their contents; so do all values from the first one that
    // fails to read.
    SaveLoadReport Load(std::istream& in);
    SaveLoadReport Load(std::span<const uint8_t> bytes);
};

// How many values a file of this version holds (27 to 30).
int SaveValueCount(int32_t fileVersion);

}  // namespace arc
