// The progress records and the save record in memory, and their round trip through our own
// writer and reader.
#include <gtest/gtest.h>

#include <algorithm>

#include "SampleRecords.h"
#include "player/save/SaveData.h"
#include "player/save/SaveDataJson.h"

namespace arc {
namespace {

// Compact text of all VALUE_COUNT values. Comparing two records through it covers each value with
// one check, and a mismatch prints both sides readably instead of as raw objects.
std::string ValuesText(const SaveData& d) {
    return CompactJson(SaveValuesJson(d, SaveData::VALUE_COUNT, d.savefileVersion));
}

TEST(ProgressRecords, StartAsTheGameCreatesThem) {
    CourseStatistics course("Palm Island 1");
    EXPECT_EQ(course.courseName, "Palm Island 1");
    EXPECT_TRUE(course.fewestTurns.empty() && course.fastestTime.empty() && course.clearedChallenges.empty());
    EXPECT_FALSE(course.hasPaidToUnlock);

    ChampionshipEvent event(3);
    EXPECT_EQ(event.id, 3);
    for (float heat : {event.qualHeat1Result, event.qualHeat2Result, event.qualHeat3Result, event.finalHeatResult}) EXPECT_EQ(heat, -1.0f);
    EXPECT_FALSE(event.isCompleted || event.isCleanFinalRace || event.hasUnusedTurnsFinalRace);
    EXPECT_TRUE(event.driversQualifyingResults.empty() && event.driversFinalResults.empty());

    // The default constructor and the one taking an id must give the same starting state; the id
    // is the one difference, so it is checked separately after the loop.
    for (const ChampionshipStatus& status : {ChampionshipStatus(), ChampionshipStatus("4")}) {
        EXPECT_EQ(status.currentState, ChampionshipStatus::ChampionshipState::QualHeat1);
        EXPECT_EQ(status.currentEventNumber, 1);
        // ASSERT rather than EXPECT, because the next line indexes element 0 and would read past
        // an empty list.
        ASSERT_EQ(status.championshipEvents.size(), 1u);
        EXPECT_EQ(status.championshipEvents[0]->id, 1);
    }
    EXPECT_EQ(ChampionshipStatus().currentChampionshipId, "1");
    EXPECT_EQ(ChampionshipStatus("4").currentChampionshipId, "4");
    EXPECT_EQ(ChampionshipStateName(ChampionshipStatus::ChampionshipState::ChampionshipFinished), std::string("ChampionshipFinished"));
    // A value outside the named states gives a null pointer, so a caller must test the result
    // before building a std::string from it.
    EXPECT_EQ(ChampionshipStateName(static_cast<ChampionshipStatus::ChampionshipState>(7)), nullptr);
}

TEST(ProgressRecords, DriverResultsOrderByTimeFastestFirst) {
    std::vector<DriverResult> results = {{"b", 31.5f}, {"DRIVER_PLAYER", 30.95f}, {"c", 33.0f}};
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results[0].driverId, "DRIVER_PLAYER");
    EXPECT_EQ(results[2].driverId, "c");
}

TEST(DayCounts, KeepTheirInsertionOrder) {
    DayCountMap map;
    map[261224] = 4;
    map[261222] += 2;
    map[261224]++;
    // Key 261224 goes in first with 4, then 261222 starts from zero and becomes 2, then the
    // increment raises 261224 to 5 without moving it. The larger key stays in front, which a map
    // sorted by key would not give.
    EXPECT_EQ(map.Entries(), (std::vector<DayCountMap::Entry>{{261224, 5}, {261222, 2}}));
    EXPECT_EQ(*map.Find(261222), 2);
    EXPECT_FALSE(map.Contains(261223));
    EXPECT_TRUE(map.Remove(261224));
    EXPECT_EQ(map.size(), 1u);
}

TEST(SaveRecord, ANewRecordHoldsOneFreshChampionship) {
    SaveData d;
    EXPECT_EQ(d.savefileVersion, 4);
    ASSERT_EQ(d.championshipStatus.size(), 1u);
    EXPECT_EQ(d.championshipStatus[0]->currentChampionshipId, "1");
    EXPECT_EQ(d.lastPlayedChallengeCourse, "Palm Island 1");
    EXPECT_EQ(d.assistantId, "ASSISTANT_FEMALE_1");
}

TEST(SaveRecord, ComesBackFromItsFileWithEveryValue) {
    SaveData original = test::PopulatedRecord();
    SaveData back;
    SaveLoadReport report = back.Load(original.Serialize());
    ASSERT_TRUE(report.Ok()) << report.error;
    EXPECT_EQ(report.valuesRead, 30);
    EXPECT_EQ(ValuesText(back), ValuesText(original));
    EXPECT_EQ(back.regainChallengeTicketsTimes[4], DateTime::FromCivil(2026, 12, 23, 14, 30, 15));
    EXPECT_EQ(back.regainCareerTicketsTimes[0].kind, DateTimeKind::Utc);
}

TEST(SaveRecord, KeepsALapThatIsBothRecordsOfACourseAsOneObject) {
    SaveData original = test::PopulatedRecord();
    std::vector<uint8_t> first = original.Serialize();
    SaveData back;
    ASSERT_TRUE(back.Load(first).Ok());
    CourseStatistics& palm = *back.courseStatistics[0];
    // Compares the addresses, not the laps: a reader that made two equal copies would pass a
    // comparison by value and still lose the sharing.
    EXPECT_EQ(palm.fewestTurns[0].get(), palm.fastestTime[0].get());
    EXPECT_EQ(CompactJson(SharedObjectsJson(back, 30)),
              R"([{"type": "CourseLapStatistics", "paths": ["courseStatistics[0].fewestTurns[0]", "courseStatistics[0].fastestTime[0]"]}])");
    // Written again, the shared lap is still one record: the same bytes come out.
    EXPECT_EQ(back.Serialize(), first);
    // Two equal laps that are separate objects stay separate.
    palm.fastestTime[0] = std::make_shared<CourseLapStatistics>(*palm.fewestTurns[0]);
    // `palm` is a reference into `back`, so the copy just placed in fastestTime[0] is part of what
    // is serialized here. The writer must recognise a shared lap by object identity, not by equal
    // content.
    SaveData unshared;
    ASSERT_TRUE(unshared.Load(back.Serialize()).Ok());
    EXPECT_NE(unshared.courseStatistics[0]->fewestTurns[0].get(), unshared.courseStatistics[0]->fastestTime[0].get());
}

TEST(SaveRecord, RecordsTheConfiguredLibraryNameAndReadsAnyOther) {
    SaveFormat legacy{"LegacyRecords, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null"};
    SaveData original = test::PopulatedRecord();
    std::vector<uint8_t> bytes = original.Serialize(legacy);
    // Built from iterators because the stream is binary: a string made from a plain char pointer
    // would end at the first zero byte and the searches below would miss what follows.
    std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("LegacyRecords, Version=1.2.3.4"), std::string::npos);
    // The chosen name has to replace GameRecords throughout the file; one stream still written
    // with it would be found here.
    EXPECT_EQ(text.find("GameRecords"), std::string::npos);
    SaveData back;
    // Load is given no SaveFormat: the reader has to take the library name as it stands in the
    // bytes.
    SaveLoadReport report = back.Load(bytes);
    ASSERT_TRUE(report.Ok()) << report.error;
    EXPECT_EQ(ValuesText(back), ValuesText(original));
    EXPECT_EQ(report.libraries.front(), legacy.recordLibrary);
}

}  // namespace
}  // namespace arc
