/*
 * Builds save records in memory for the writer and reader tests. CompletedEvent supplies finished
 * championship events to both builders, with results derived from its arguments, so repeated calls
 * give equal records. Records link their parts by shared pointers, and some laps are deliberately
 * reached through two lists, so that shared objects occur as well as separate ones.
 */
#include "SampleRecords.h"

#include <string>

namespace arc::test {

namespace {

// `drivers` counts the player, who comes first: 7 gives DRIVER_PLAYER and driver_1 to driver_6.
// Heat times shift by one second per id, so event 1 has 32.2, 31.95 and 30.875, and only even ids
// are clean races.
std::shared_ptr<ChampionshipEvent> CompletedEvent(int id, int drivers) {
    auto e = std::make_shared<ChampionshipEvent>(id);
    e->isCompleted = true;
    e->qualHeat1Result = 31.2f + static_cast<float>(id);
    e->qualHeat2Result = 30.95f + static_cast<float>(id);
    e->finalHeatResult = 29.875f + static_cast<float>(id);
    e->isCleanFinalRace = id % 2 == 0;
    for (int d = 0; d < drivers; d++) {
        std::string driver = d == 0 ? "DRIVER_PLAYER" : "driver_" + std::to_string(d);
        e->driversQualifyingResults.push_back(std::make_shared<DriverResult>(driver, 30.0f + 0.37f * static_cast<float>(d)));
        e->driversFinalResults.push_back(std::make_shared<DriverResult>(driver, 29.0f + 0.41f * static_cast<float>(d)));
    }
    return e;
}

}  // namespace

SaveData PopulatedRecord() {
    SaveData d;
    d.totalPlaytimeInSeconds = 3600;
    auto palm = std::make_shared<CourseStatistics>("Palm Island 1");
    auto lap = std::make_shared<CourseLapStatistics>(30.95f, 14, 3);
    // The same pointer goes into both lists, not two equal laps, so the record holds one object
    // with two references.
    palm->fewestTurns.push_back(lap);
    palm->fastestTime.push_back(lap);
    palm->clearedChallenges = {"PALM_ISLAND_1_CH_1", "PALM_ISLAND_1_CH_2"};
    // The two escaped bytes are the UTF-8 form of one letter, so the name has 9 characters but 10
    // bytes and tells a byte length from a character count.
    auto glacier = std::make_shared<CourseStatistics>("Glaci\xC3\xA4r 2");
    glacier->fastestTime.push_back(std::make_shared<CourseLapStatistics>(41.7f, 15, 1));
    glacier->hasPaidToUnlock = true;
    d.courseStatistics = {palm, glacier};
    d.ticketChallengeCount = 3;
    d.ticketChallengeFreeCount = 0;
    d.ticketCareerCount = 1;
    d.ticketCareerFreeCount = 2;
    d.coinsCount = 123456;
    // Five returns an hour apart, from 10:30:15 to 14:30:15.
    for (int i = 0; i < 5; i++) d.regainChallengeTicketsTimes.push_back(DateTime::FromCivil(2026, 12, 23, 10 + i, 30, 15));
    // Marked as UTC explicitly, so the kind of a DateTime has to survive as well as its time.
    d.regainCareerTicketsTimes.push_back(DateTime::FromCivil(2027, 1, 1, 0, 0, 1, DateTimeKind::Utc));
    // The later day goes in first, so insertion order and key order differ.
    d.regainedChallengeTicketsPerDay[261224] = 4;
    d.regainedChallengeTicketsPerDay[261223] = 1;
    d.regainedCareerTicketsPerDay[270101] = 2;
    d.rewardGivenDates = {261221, 261222, 261223, 261224, 261225};
    d.lastPlayedChallengeCourse = "Glaci\xC3\xA4r 2";
    d.diamondsCount = 42;
    d.rewardedAdsBlueTicketPerDay[261223] = 3;
    d.rewardedAdsGreenTicketPerDay[261224] = 1;
    d.hasRequestedRewardedAd = true;
    d.hasConsentedToPersonalizedAds = true;
    auto history = std::make_shared<ChampionshipHistory>();
    history->isChampionshipCompleted = true;
    history->championshipId = "1";
    history->totalPosition = 2;
    history->totalPoints = 33;
    history->totalMoney = 1250;
    history->championshipEvents = {CompletedEvent(1, 7), CompletedEvent(2, 7)};
    d.championshipHistory = {history};
    // A new record already holds one championship status with at least one event, so this edits it
    // in place and replaces its first event. That event equals the first one in the history but is
    // a separate object.
    auto& status = *d.championshipStatus[0];
    status.currentChampionshipId = "2";
    status.currentState = ChampionshipStatus::ChampionshipState::FinalHeat;
    status.championshipEvents[0] = CompletedEvent(1, 7);
    d.hasNeverViewedWelcomeTutorial = false;
    d.hasNeverViewedChampionshipTutorial = false;
    d.hasNeverViewedChallengeTutorial = false;
    d.assistantId = "ASSISTANT_MALE_2";
    d.clearedAchievements = {"ACH_FIRST_WIN"};
    d.hasDisplayedReviewQuestion = true;
    d.rewardedChallengeCourses = {"Palm Island 1"};
    d.boughtOneTimeProducts = {"remove_ads", "starter_pack_small"};
    d.hasReceivedTutorialReward = true;
    return d;
}

// The sizes multiply: 40, 10, 8, 7 gives 40 courses with 200 cleared challenges, and 80 events
// with 7 qualifying and 7 final results each, 1120 in all.
SaveData LargeRecord(int courses, int championships, int events, int drivers) {
    SaveData d;
    for (int c = 0; c < courses; c++) {
        auto course = std::make_shared<CourseStatistics>("Course " + std::to_string(c + 1));
        auto fast = std::make_shared<CourseLapStatistics>(40.25f + static_cast<float>(c), 12, 3);
        course->fastestTime.push_back(fast);
        // Every second course, starting with Course 2, uses one lap for both records; the others
        // get a second lap object.
        course->fewestTurns.push_back(c % 2 ? fast : std::make_shared<CourseLapStatistics>(44.5f, 9, 2));
        for (int ch = 1; ch <= 5; ch++) course->clearedChallenges.push_back("COURSE_" + std::to_string(c + 1) + "_CH_" + std::to_string(ch));
        d.courseStatistics.push_back(course);
    }
    for (int h = 0; h < championships; h++) {
        auto history = std::make_shared<ChampionshipHistory>();
        history->championshipId = std::to_string(h + 1);
        history->isChampionshipCompleted = true;
        // Ids start at 1, and every history gets its own event objects even where the ids repeat.
        for (int e = 1; e <= events; e++) history->championshipEvents.push_back(CompletedEvent(e, drivers));
        d.championshipHistory.push_back(history);
    }
    return d;
}

}  // namespace arc::test
