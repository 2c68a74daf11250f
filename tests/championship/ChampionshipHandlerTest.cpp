// The championship handler: the championship in progress, history questions, archiving, and
// the save file a championship leaves behind.
#include <gtest/gtest.h>

#include <cstdio>

#include "ChampionshipFixture.h"
#include "player/SaveLocalFile.h"
#include "player/save/SaveFile.h"

namespace arc {
namespace {

using State = ChampionshipStatus::ChampionshipState;
using test::ChampionshipTest;

class ChampionshipHandlerTest : public ChampionshipTest {
protected:
    // Championship "1" driven to its end: the player wins event 1 ahead of D1 ... D8 and is 9th
    // in event 2, which D8 ... D1 finish in that order. The player and D8 end on 10 points.
    void FinishChampionshipOne(float secondFinal = 50.0f) {
        FinishEvent(30.0f, 30.0f, {31, 32, 33, 34, 35, 36, 37, 38}, {31, 31, 31, 31, 31, 31, 31, 31});
        FinishEvent(30.0f, secondFinal, {37, 36, 35, 34, 33, 32, 31, 30}, {31, 31, 31, 31, 31, 31, 31, 31});
    }
};

TEST_F(ChampionshipHandlerTest, FindsTheChampionshipEventAndCourseInProgress) {
    EXPECT_EQ(Handler().GetCurrentChampionshipData()->GetId(), "1") << "a new save record starts championship 1";
    EXPECT_EQ(Handler().GetCurrentChampionshipCourseData()->id, "first");
    EXPECT_EQ(Handler().GetCurrentEvent()->id, 1);
    EXPECT_EQ(Handler().GetChampionshipDataFromId("2")->GetDrivers().size(), 2u);
    EXPECT_EQ(Handler().GetChampionshipDataFromId("3"), nullptr);
    Status().currentChampionshipId = "9";
    EXPECT_EQ(Handler().GetCurrentChampionshipData(), nullptr);
    EXPECT_EQ(Handler().GetCurrentChampionshipCourseData(), nullptr);
    EXPECT_EQ(Handler().GetCurrentCourseCarSetting().speed, 0.0f);
    SaveHandler::Instance().GetSaveData().championshipStatus.clear();
    EXPECT_EQ(Handler().GetCurrentStatus().GetCurrentChampionshipId(), "1") << "a record without its status gets a fresh one";
}

TEST_F(ChampionshipHandlerTest, WithNoHistoryNothingIsWonOrTimed) {
    FinishEvent(30.0f, 30.0f, {31, 31, 31, 31, 31, 31, 31, 31}, {31, 31, 31, 31, 31, 31, 31, 31});
    EXPECT_FALSE(Handler().HasWonChampionship("1")) << "the player leads, but it is not finished";
    EXPECT_EQ(Handler().GetBestPositionInChampionship("1"), 1000);
    EXPECT_EQ(Handler().GetBestTotalTimeInChampionship("1"), -1.0f);
    EXPECT_EQ(Handler().GetBestArchivedTimeUntilEventInChampionship("1", 1), -1.0f);
    EXPECT_EQ(Handler().GetNumberOfCourseWins(), 1);
}

TEST_F(ChampionshipHandlerTest, AFinishedChampionshipCountsBeforeAndAfterItIsArchived) {
    FinishChampionshipOne();
    ASSERT_EQ(Status().GetState(), State::ChampionshipFinished);
    EXPECT_TRUE(Handler().HasWonChampionship("1")) << "10 points, level with D8: a shared first place";
    EXPECT_EQ(Handler().GetBestPositionInChampionship("1"), 1);
    EXPECT_FLOAT_EQ(Handler().GetBestTotalTimeInChampionship("1"), 60.0f + 80.0f);
    EXPECT_EQ(Handler().GetBestArchivedTimeUntilEventInChampionship("1", 1), -1.0f) << "the run in progress is not archived";

    Handler().ArchiveAndStartNew("1");
    ASSERT_EQ(Handler().GetHistory().size(), 1u);
    const ChampionshipHistory& archived = *Handler().GetHistory()[0];
    EXPECT_TRUE(archived.isChampionshipCompleted);
    EXPECT_EQ(archived.championshipId, "1");
    EXPECT_EQ(archived.totalPosition, 1);
    EXPECT_EQ(archived.totalPoints, 10);
    EXPECT_EQ(archived.totalMoney, 900 + 50 + 100 + 50);
    EXPECT_EQ(archived.championshipEvents.size(), 2u);
    EXPECT_TRUE(Handler().HasWonChampionship("1")) << "now from the history";
    EXPECT_EQ(Status().GetState(), State::QualHeat1) << "the same championship again, from event 1";
    EXPECT_EQ(Status().GetCurrentEventNumber(), 1);
    EXPECT_EQ(Status().GetEvents().size(), 1u);
    EXPECT_FLOAT_EQ(Handler().GetBestArchivedTimeUntilEventInChampionship("1", 1), 60.0f);
    EXPECT_FLOAT_EQ(Handler().GetBestArchivedTimeUntilEventInChampionship("1", 2), 140.0f);
    EXPECT_EQ(Handler().GetNumberOfCourseWins(), 1);

    // A second, faster completed run is the best; the earlier stays in the history.
    FinishChampionshipOne(40.0f);
    Handler().ArchiveAndStartNew("2");
    EXPECT_FLOAT_EQ(Handler().GetBestTotalTimeInChampionship("1"), 130.0f);
    EXPECT_FLOAT_EQ(Handler().GetBestArchivedTimeUntilEventInChampionship("1", 2), 130.0f);
    EXPECT_EQ(Handler().GetNumberOfCourseWins(), 2);
    EXPECT_EQ(Handler().GetCurrentChampionshipData()->GetId(), "2");
}

TEST_F(ChampionshipHandlerTest, CourseWinsCountOverTheHistoryAndTheRunInProgress) {
    // Nine won events archived (a finished run of two and seven unfinished runs of one), the
    // tenth won in the run in progress: the count the result screen's ten-wins report looks for.
    FinishChampionshipOne();
    Handler().ArchiveAndStartNew("1");
    for (int run = 0; run < 7; ++run) {
        FinishEvent(30.0f, 30.0f, {31, 32, 33, 34, 35, 36, 37, 38}, {31, 31, 31, 31, 31, 31, 31, 31});
        Handler().ArchiveAndStartNew("1");
    }
    EXPECT_EQ(Handler().GetNumberOfCourseWins(), 8);
    FinishEvent(30.0f, 30.0f, {31, 32, 33, 34, 35, 36, 37, 38}, {31, 31, 31, 31, 31, 31, 31, 31});
    FinishEvent(30.0f, 30.0f, {31, 32, 33, 34, 35, 36, 37, 38}, {31, 31, 31, 31, 31, 31, 31, 31});
    EXPECT_EQ(Handler().GetNumberOfCourseWins(), 10);
    Handler().ArchiveAndStartNew("1");
    EXPECT_EQ(Handler().GetNumberOfCourseWins(), 10) << "archiving neither loses nor doubles a win";
    FinishEvent(30.0f, 50.0f, {31, 32, 33, 34, 35, 36, 37, 38}, {31, 31, 31, 31, 31, 31, 31, 31});
    EXPECT_EQ(Handler().GetNumberOfCourseWins(), 10) << "an event not won adds nothing";
}

TEST_F(ChampionshipHandlerTest, AnUnfinishedRunIsArchivedButNeverWon) {
    // Championship "2": its one event's final raced, the player alone classified and leading,
    // but the championship never moved on to its end.
    Handler().ArchiveAndStartNew("2");
    Status().RegisterQualifyingTime(40.0f);
    Status().StartFinalHeat();
    Status().ReportFinalHeatTime(80.0f, true, false);
    Handler().ArchiveAndStartNew("1");
    const ChampionshipHistory& archived = *Handler().GetHistory().back();
    EXPECT_FALSE(archived.isChampionshipCompleted);
    EXPECT_EQ(archived.totalPosition, 1);
    EXPECT_FALSE(Handler().HasWonChampionship("2"));
    EXPECT_EQ(Handler().GetBestPositionInChampionship("2"), 1000);
}

TEST_F(ChampionshipHandlerTest, AChampionshipIsInTheSaveFileOnDiskAndReadsBack) {
    Event().GenerateDriverQualifyingResults(Championship());
    FinishChampionshipOne();
    Handler().ArchiveAndStartNew("2");
    Status().RegisterQualifyingTime(41.25f);

    SaveData reread;
    const auto outcome = SaveLocalFile(folder, SaveHandler::FILENAME).Load(reread);
    ASSERT_EQ(outcome.loadedFrom, SaveLocalFile::Source::File) << outcome.error;
    ASSERT_EQ(reread.championshipHistory.size(), 1u);
    const ChampionshipHistory& archived = *reread.championshipHistory[0];
    EXPECT_TRUE(archived.isChampionshipCompleted);
    EXPECT_EQ(archived.totalPoints, 10);
    ASSERT_EQ(archived.championshipEvents.size(), 2u);
    EXPECT_EQ(archived.championshipEvents[0]->GetFinalPosition(), 1);
    EXPECT_EQ(archived.championshipEvents[1]->driversFinalResults.size(), 8u);
    ASSERT_EQ(reread.championshipStatus.size(), 1u);
    EXPECT_EQ(reread.championshipStatus[0]->GetCurrentChampionshipId(), "2");
    EXPECT_EQ(reread.championshipStatus[0]->GetState(), State::QualHeat2);
    EXPECT_EQ(reread.championshipStatus[0]->GetCurrentEvent()->qualHeat1Result, 41.25f);

    // The independent reader (.NET's own formatter on Mono) reads the same file.
    if (std::string(ARC_NRBF_REF_EXE).empty() || std::string(ARC_MONO).empty())
        GTEST_SKIP() << "Mono is not installed, so the reference reader cannot run";
    const std::string command = std::string(ARC_MONO) + " " + ARC_NRBF_REF_EXE + " read '" + folder + "/gamesave' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_EQ(output.find("\"error\""), std::string::npos) << output.substr(0, 2000);
    EXPECT_NE(output.find("41.25"), std::string::npos);
    EXPECT_NE(output.find("\"D8\""), std::string::npos);
}

}  // namespace
}  // namespace arc
