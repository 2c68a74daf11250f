/*
 * Checks how laps and trophies are kept per course in the save record, and which courses those
 * trophies open. A test usually fetches an entry through the handler, passes it to functions such
 * as UpdateRecords or IsUnlocked, and reads the outcome from the entry or from Data(). Both views
 * agree because they share the same CourseStatistics objects. The catalogue used here holds Palm
 * Island 1, Palm Island 2 and Desert 1, in that order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CourseFixture.h"
#include "courses/CourseStatisticHandler.h"

namespace arc {
namespace {

using Laps = std::vector<std::shared_ptr<CourseLapStatistics>>;

class CourseStatisticHandlerTest : public test::CourseTest {
protected:
    CourseStatisticHandler& Records() { return CourseStatisticHandler::Instance(); }
    // Gives the live entry, not a copy: what a test changes through the pointer changes the save
    // record. A name without an entry throws std::out_of_range.
    std::shared_ptr<CourseStatistics> Course(const std::string& name) { return Records().GetStatisticsForCourse(name); }
    // A record entry for a course the catalogue no longer has, with `trophies` cleared challenges.
    void AddRetiredCourse(int trophies) {
        auto retired = std::make_shared<CourseStatistics>("Retired Course");
        for (int i = 0; i < trophies; ++i) retired->clearedChallenges.push_back("RC_" + std::to_string(i));
        Data().courseStatistics.push_back(retired);
    }
};

TEST_F(CourseStatisticHandlerTest, TheRecordGetsAnEntryPerCatalogueCourseAndKeepsEntriesOfRetiredCourses) {
    AddRetiredCourse(2);
    Data().courseStatistics.push_back(std::make_shared<CourseStatistics>("Palm Island 2"));
    // Of the two entries already present, only Palm Island 2 is in the catalogue, so two courses
    // are missing and get added: 2 + 2 = 4. This call must come before the names are read, as it
    // fills the record.
    EXPECT_EQ(Records().GetAllCourseStatistics().size(), 4u);

    std::vector<std::string> names;
    for (const auto& entry : Data().courseStatistics) names.push_back(entry->courseName);
    EXPECT_EQ(names, (std::vector<std::string>{"Retired Course", "Palm Island 2", "Palm Island 1", "Desert 1"}));
    EXPECT_EQ(Records().GetTotalTrophiesWon(), 2) << "a retired course's trophies still count";
}

TEST_F(CourseStatisticHandlerTest, EntriesAreTheSaveRecordsOwnObjects) {
    Course("Palm Island 2")->clearedChallenges.push_back("PI2_TURNS");
    // The lookup above filled the empty record in catalogue order, which puts Palm Island 2 at
    // index 1.
    EXPECT_EQ(Data().courseStatistics[1]->clearedChallenges, (std::vector<std::string>{"PI2_TURNS"}));
    EXPECT_EQ(Records().GetTotalTrophiesWon(), 1);
}

TEST_F(CourseStatisticHandlerTest, AskingForACourseWithoutAnEntryIsAnError) {
    EXPECT_THROW(Course("Nowhere 9"), std::out_of_range);
}

TEST_F(CourseStatisticHandlerTest, TheFirstLapSetsBothRecordsWithOneSharedLap) {
    auto records = Course("Palm Island 1");
    EXPECT_EQ(GetFastestTimeText(*records), "-");
    EXPECT_EQ(GetFewestTurnsText(*records), "-");
    // With no stored lap to beat, this one is a record for both time and turns. The braces give
    // lap time, turns used and flags collected.
    EXPECT_TRUE(IsTimeRecord(*records, {31.5f, 4, 0}));
    EXPECT_TRUE(IsTurnRecord(*records, {31.5f, 4, 0}));

    UpdateRecords(*records, {5.3f, 4, 0});
    ASSERT_EQ(records->fastestTime.size(), 1u);
    // Compares pointers, so both lists must hold the very same lap object, not two equal ones.
    EXPECT_EQ(records->fastestTime.front(), records->fewestTurns.front());
    EXPECT_EQ(GetFastestTimeText(*records), "05.30");
    EXPECT_EQ(GetFewestTurnsText(*records), "4");
    EXPECT_EQ(ToString(*records), "Palm Island 1 1 1");
}

// A lap against a stored record of 20.00 s with 3 turns.
struct ImproveCase {
    const char* description;
    CourseLapStatistics lap;
    bool timeRecord;
    bool turnRecord;
};
void PrintTo(const ImproveCase& c, std::ostream* os) { *os << c.description; }

class RecordsOnlyImprove : public CourseStatisticHandlerTest, public ::testing::WithParamInterface<ImproveCase> {};

TEST_P(RecordsOnlyImprove, AStrictlyBetterValueReplacesItsRecordAndNothingElseDoes) {
    const ImproveCase& c = GetParam();
    auto records = Course("Palm Island 1");
    UpdateRecords(*records, {20.0f, 3, 0});
    // These copies hold the same lap pointers as the entry, so the comparisons below notice a lap
    // swapped for another one with equal values.
    const Laps oldTime = records->fastestTime, oldTurns = records->fewestTurns;

    EXPECT_EQ(IsTimeRecord(*records, c.lap), c.timeRecord);
    EXPECT_EQ(IsTurnRecord(*records, c.lap), c.turnRecord);
    UpdateRecords(*records, c.lap);
    EXPECT_EQ(records->fastestTime.front()->lapTime, c.timeRecord ? c.lap.lapTime : 20.0f);
    EXPECT_EQ(records->fewestTurns.front()->turnsUsed, c.turnRecord ? c.lap.turnsUsed : 3);
    if (!c.timeRecord) {
        EXPECT_EQ(records->fastestTime, oldTime) << "the older lap is kept";
    }
    if (!c.turnRecord) {
        EXPECT_EQ(records->fewestTurns, oldTurns);
    }
    // The front() calls above need a lap in each list, so a sum of 2 means one each: a better lap
    // replaces the old one instead of joining it.
    EXPECT_EQ(records->fastestTime.size() + records->fewestTurns.size(), 2u);
}

// The names come from the index because gtest allows only letters, digits and underscores in them,
// and the descriptions contain spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsOnlyImprove,
    ::testing::Values(ImproveCase{"equal time and turns", {20.0f, 3, 0}, false, false},
                      ImproveCase{"fewer turns but slower", {25.0f, 2, 0}, false, true},
                      ImproveCase{"faster by a hundredth, more turns", {19.99f, 5, 0}, true, false},
                      ImproveCase{"better at both", {18.0f, 1, 0}, true, true},
                      ImproveCase{"worse at both", {30.0f, 5, 9}, false, false}),
    [](const ::testing::TestParamInfo<ImproveCase>& info) { return "Case" + std::to_string(info.index); });

// A lap on Palm Island 1 (PI1_TIME: 20 s; PI1_TURNS: 3 turns; PI1_FLAGS_FAST: 15 s and 2 flags).
struct ClearCase {
    CourseLapStatistics lap;
    std::vector<std::string> clearedBefore;
    std::vector<std::string> newlyCleared;
};
void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.lap.lapTime << " s, " << c.lap.turnsUsed << " turns, " << c.lap.flagsCollected << " flags";
}

class ClearedChallenges : public CourseStatisticHandlerTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearedChallenges, AreReportedAndAddedOnlyTheFirstTimeInCatalogueOrder) {
    const ClearCase& c = GetParam();
    auto records = Course("Palm Island 1");
    records->clearedChallenges = c.clearedBefore;
    // Has to be asked before UpdateRecords, which adds these challenges to the entry and leaves
    // nothing new to report.
    EXPECT_EQ(GetClearedChallengesInLap(*records, c.lap), c.newlyCleared);

    UpdateRecords(*records, c.lap);
    std::vector<std::string> expected = c.clearedBefore;
    expected.insert(expected.end(), c.newlyCleared.begin(), c.newlyCleared.end());
    EXPECT_EQ(records->clearedChallenges, expected);
    EXPECT_EQ(Records().GetTotalTrophiesWon(), static_cast<int>(expected.size()));
}

// A lap of 14 s, 3 turns and 2 flags meets all three challenges, while 16 s with 3 flags misses
// the fast one on time alone. In the last case the earlier ids are not in catalogue order, and
// still none is reported again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearedChallenges,
    ::testing::Values(ClearCase{{19.0f, 4, 0}, {}, {"PI1_TIME"}},
                      ClearCase{{14.0f, 3, 2}, {}, {"PI1_TIME", "PI1_TURNS", "PI1_FLAGS_FAST"}},
                      ClearCase{{14.0f, 3, 2}, {"PI1_TIME"}, {"PI1_TURNS", "PI1_FLAGS_FAST"}},
                      ClearCase{{14.0f, 5, 1}, {}, {"PI1_TIME"}},  // one flag short of the fast one
                      ClearCase{{16.0f, 2, 3}, {"PI1_TURNS"}, {"PI1_TIME"}},
                      ClearCase{{20.0f, 3, 0}, {}, {"PI1_TIME", "PI1_TURNS"}},  // limits are inclusive
                      ClearCase{{14.0f, 3, 2}, {"PI1_FLAGS_FAST", "PI1_TIME", "PI1_TURNS"}, {}}));

TEST_F(CourseStatisticHandlerTest, ARetiredCourseClearsNothingNew) {
    AddRetiredCourse(1);
    EXPECT_TRUE(GetClearedChallengesInLap(*Course("Retired Course"), {1.0f, 0, 9}).empty());
}

struct UnlockCase {
    const char* course;
    int trophiesElsewhere;  // cleared on the retired course
    bool paid;
    bool open;
};
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << c.course << " with " << c.trophiesElsewhere << " trophies" << (c.paid ? ", bought" : "");
}

class Unlocking : public CourseStatisticHandlerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlocking, OpensACourseByTrophiesOrByPurchase) {
    const UnlockCase& c = GetParam();
    // Trophies count wherever they were won, so the retired course can supply them while a
    // catalogue course under test has none itself.
    AddRetiredCourse(c.trophiesElsewhere);
    auto records = Course(c.course);
    if (c.paid) UnlockedCourseByPaying(*records);
    EXPECT_EQ(IsUnlocked(*records), c.open);
}

// Palm Island 2 stays shut at 1 trophy and opens at 2; Desert 1 is still shut at 3 but opens when
// paid for. The retired course is not in the catalogue, so even 9 trophies leave it shut and
// payment opens it.
INSTANTIATE_TEST_SUITE_P(Cases, Unlocking,
                         ::testing::Values(UnlockCase{"Palm Island 1", 0, false, true},
                                           UnlockCase{"Palm Island 2", 1, false, false},
                                           UnlockCase{"Palm Island 2", 2, false, true},
                                           UnlockCase{"Desert 1", 3, false, false},
                                           UnlockCase{"Desert 1", 0, true, true},
                                           UnlockCase{"Retired Course", 9, false, false},
                                           UnlockCase{"Retired Course", 0, true, true}));

TEST_F(CourseStatisticHandlerTest, AReplacedSaveRecordIsSeenAtOnce) {
    UpdateRecords(*Course("Palm Island 1"), {14.0f, 3, 2});
    ASSERT_EQ(Records().GetTotalTrophiesWon(), 3);

    // Assigns over the live record, so entries handed out earlier no longer belong to it. A total
    // remembered by the handler would still be 3 below.
    Data() = SaveData();  // a data reset
    EXPECT_EQ(Records().GetTotalTrophiesWon(), 0);
    EXPECT_EQ(GetFastestTimeText(*Course("Palm Island 1")), "-");
    EXPECT_EQ(Data().courseStatistics.size(), 3u);

    SaveData cloud;  // a save read from the cloud into the live record
    cloud.courseStatistics.push_back(std::make_shared<CourseStatistics>("Palm Island 2"));
    cloud.courseStatistics.back()->clearedChallenges = {"PI2_TURNS"};
    // Load fills the live record with newly read entries, which the handler has to find for the
    // total to become 1.
    ASSERT_TRUE(Data().Load(cloud.Serialize()).Ok());
    EXPECT_EQ(Records().GetTotalTrophiesWon(), 1);
    EXPECT_EQ(Course("Palm Island 2")->clearedChallenges, (std::vector<std::string>{"PI2_TURNS"}));
}

}  // namespace
}  // namespace arc
