// The whole game as a player meets it, headless: the game's own start-up (GameSetup::Install and
// Start) on a data folder, preferences and local "cloud" of the test's own, the local game
// services, and the real scenes, navigated by taps (or mouse clicks) on the middle of the real
// buttons:
//
//   splash -> title (signed in) -> main menu (welcome tutorial declined) -> course selector ->
//   course 1's info page -> race -> a winning lap -> result panel (records, trophies, the saved
//   file read back) -> retry -> quit -> back to the selector, whose counters show the trophies.
//
// The lap is a recorded lap of Palm Island 1 that clears all five challenges. With a finger, the
// stops are taps on the race and the restarts taps on the start button at the recorded steps,
// and the steering values are set through the director (a swipe cannot hit a value exactly).
// With mouse and keys the stops are the space bar, the steering a drag of the mouse across the
// car and then taps of the arrow keys (Shift for the fine last steps) until the arrow shows the
// recorded value as closely as the keys allow, and the restarts the return key, as a desktop
// player drives.
//
// Then three other starts: the data folder emptied, a save file that cannot be read, and a
// player who signed out.
#include "GameFlowFixture.h"

namespace arc {
namespace {

// --- the road of a challenge race, with a finger and with mouse and keys ---

class GameFlowWithControls : public GameFlow, public ::testing::WithParamInterface<Controls> {};

TEST_P(GameFlowWithControls, FromTheLaunchThroughAWinningLapBackToTheSelectorWhoseCountersShowTheTrophies) {
    controls = GetParam();
    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    EXPECT_TRUE(Shown("GoogleSignedInPanel")) << "a first start signs in";
    EXPECT_FALSE(Shown("GoogleSignedOutPanel"));
    ASSERT_NO_FATAL_FAILURE(TitleToMenu());
    ASSERT_NO_FATAL_FAILURE(DeclineWelcomeTutorial());
    ASSERT_NO_FATAL_FAILURE(MenuToSelector());
    const std::string trophiesBefore = Label("TrophiesWonAmountText");
    EXPECT_EQ(trophiesBefore.substr(0, 2), "0/");

    // Course 1's info page: open, no trophy yet, then the race.
    Tap(CourseEntry(0), "the first course entry");
    ASSERT_TRUE(Shown("CourseInfoCanvas"));
    ASSERT_FALSE(Shown("MainCanvas"));
    EXPECT_EQ(Label(Find("CourseInfoCanvas")->FindInSubtree("CourseNumberText")), "#1");
    EXPECT_FALSE(Shown("LockedImage"));
    Wait(0.3);  // the arrows move; the race button stays put
    Tap("RaceButton");
    ASSERT_TRUE(ReachScreen("Race"));
    Frame();
    ASSERT_EQ(RaceDirector::Instance()->currentCourseData->name.value_or(""), COURSE);

    const RaceReplay lap = RaceReplay::Load(WINNING_LAP);
    ASSERT_NO_FATAL_FAILURE(StartTheRace());
    ASSERT_NO_FATAL_FAILURE(DriveTheLap(lap));
    ASSERT_TRUE(Director().FinishedLap().has_value());
    const CourseLapStatistics finished = *Director().FinishedLap();
    if (controls == Controls::Finger) {
        // The clock stands while the car does: restarts that came late change nothing.
        EXPECT_NEAR(finished.lapTime, lap.Ending()->value, 0.005f) << "the taps drive the recorded lap";
    }
    int cleared = 0;
    for (const CourseChallenge& c : Director().currentCourseData->challenges) cleared += c.IsChallengeCleared(finished);
    if (controls == Controls::Finger) {
        EXPECT_EQ(cleared, 5);
    }
    ASSERT_GT(cleared, 0) << "the lap clears a challenge";

    // The result panel: this lap, the records it set, the challenges, the reward.
    ASSERT_TRUE(RunUntil([&] { return Shown("ResultPanel") && Shown("RetryButton"); }, 5.0));
    char time[16];
    std::snprintf(time, sizeof(time), "%05.2f", static_cast<double>(finished.lapTime));
    EXPECT_EQ(Label("LapTimeText"), time);
    EXPECT_EQ(Label("BestTimeText"), time) << "the first lap is the best";
    EXPECT_EQ(Label("LapTurnsText"), std::to_string(finished.turnsUsed));
    EXPECT_EQ(Label("FewestTurnsText"), std::to_string(finished.turnsUsed));
    EXPECT_EQ(Find("ChallengeSummary")->ChildCount(), 5u);
    if (cleared == 5) {
        ASSERT_TRUE(RunUntil([&] { return Shown("PopupReward"); }, 3.0)) << "all five cleared: the reward popup";
        Wait(0.5);
        Tap(Find("PopupReward")->FindInSubtree("OkButton"), "the reward's OK button");
        ASSERT_TRUE(RunUntil([&] { return !Find("PopupReward"); }, 3.0));
    }

    // What the file holds now.
    {
        const SaveData stored = StoredRecord(DataFolder());
        const auto records = std::find_if(stored.courseStatistics.begin(), stored.courseStatistics.end(),
                                          [](const auto& s) { return s && s->courseName == COURSE; });
        ASSERT_NE(records, stored.courseStatistics.end()) << "the course's records are saved";
        ASSERT_EQ((*records)->fastestTime.size(), 1u);
        ASSERT_EQ((*records)->fewestTurns.size(), 1u);
        EXPECT_FLOAT_EQ((*records)->fastestTime[0]->lapTime, finished.lapTime);
        EXPECT_EQ((*records)->fewestTurns[0]->turnsUsed, finished.turnsUsed);
        EXPECT_EQ(static_cast<int>((*records)->clearedChallenges.size()), cleared);
        EXPECT_FALSE(stored.hasNeverViewedWelcomeTutorial);
        EXPECT_EQ(stored.lastPlayedChallengeCourse, COURSE);
        EXPECT_EQ(stored.diamondsCount, cleared == 5 ? 5 : 0);
        EXPECT_EQ(stored.ticketChallengeCount + stored.ticketChallengeFreeCount, 20) << "course 1 is free";
    }

    // Retry: the same course again from its start; then quit it, and on to the selector.
    Wait(0.5);  // the panel has slid in (a tap on a moving button misses it)
    Tap("RetryButton");
    ASSERT_TRUE(RunUntil([&] { return RaceDirector::Instance() && RaceDirector::Instance()->carState == State::CourseOverview; }));
    EXPECT_EQ(Screen(), "Race");
    EXPECT_EQ(RaceDirector::Instance()->currentCourseData->name.value_or(""), COURSE);
    Wait(0.5);
    Tap("BackButton");
    ASSERT_TRUE(RunUntil([&] { return Shown("QuitRacePopup"); }, 2.0));
    Tap(Find("QuitRacePopup")->FindInSubtree("YesButton"), "the quit question's yes");
    if (Screen() == "Race") {
        ASSERT_TRUE(RunUntil([&] { return Shown("CoursesButton"); }, 5.0)) << "a quit race shows the result panel";
        EXPECT_EQ(Label("BestTimeText"), time) << "with the record of the first lap";
        Tap("CoursesButton");
    }
    ASSERT_TRUE(ReachScreen("CourseSelector"));
    Frame();
    EXPECT_EQ(Label("TrophiesWonAmountText"), std::to_string(cleared) + trophiesBefore.substr(1));
    EXPECT_EQ(LitTrophies(CourseEntry(0)), cleared);
    int unlocked = 0;
    for (const auto& course : CourseHandler::Instance().GetAllCourseData()) unlocked += course->unlockTrophyAmount <= cleared;
    EXPECT_EQ(Label("UnlockAmountText"), std::to_string(unlocked) + "/" + std::to_string(CourseHandler::Instance().GetAllCourseData().size()));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Controls, GameFlowWithControls, ::testing::Values(Controls::Finger, Controls::MouseAndKeys),
                         [](const ::testing::TestParamInfo<Controls>& info) {
                             return info.param == Controls::Finger ? "Finger" : "MouseAndKeys";
                         });

// --- other starts ---

struct StartCase {
    const char* name;
    // What the folders hold before the launch (after a first run that declined the tutorial).
    std::function<void(const std::string& dataFolder)> before;
    bool signedOut;
    bool unreadableFile;
};

class GameStart : public GameFlow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(GameStart, TheGameReachesTheSelectorOnAFreshRecordWithTheSignInStateShown) {
    const StartCase& c = GetParam();
    // An earlier run: the player took the record past the welcome tutorial.
    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    ASSERT_NO_FATAL_FAILURE(TitleToMenu());
    ASSERT_NO_FATAL_FAILURE(DeclineWelcomeTutorial());
    if (c.signedOut) {
        Tap("BackButton");
        ASSERT_TRUE(ReachScreen("Title"));
        Frame();
        Tap("SignOutButton");
        ASSERT_TRUE(Shown("GoogleSignedOutPanel"));
    }
    Quit();
    c.before(DataFolder());
    lines.clear();
    errors.clear();

    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    EXPECT_EQ(Shown("GoogleSignedInPanel"), !c.signedOut);
    EXPECT_EQ(Shown("GoogleSignedOutPanel"), c.signedOut);
    EXPECT_EQ(Logged("Sucess: "), !c.signedOut) << "a player who signed out is not signed in again";
    ASSERT_NO_FATAL_FAILURE(TitleToMenu());
    if (c.unreadableFile) {
        EXPECT_EQ(errors, std::vector<std::string>{"Could not open save file"});
        const std::string aside = SaveFilePath() + ".unreadable-1";
        ASSERT_TRUE(Storage::Exists(aside)) << "the unreadable file is kept aside";
        std::ifstream kept(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a save file");
    } else {
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    EXPECT_EQ(SaveFileCheck(SaveFilePath()), "") << "the game writes a good file";
    if (c.signedOut) {
        ASSERT_FALSE(Find("WelcomeTutorial")) << "the record of the first run is read";
        EXPECT_FALSE(StoredRecord(DataFolder()).hasNeverViewedWelcomeTutorial);
    } else {
        DeclineWelcomeTutorial();  // a new record: the welcome tutorial again
    }
    ASSERT_NO_FATAL_FAILURE(MenuToSelector());
    EXPECT_EQ(Label("TrophiesWonAmountText").substr(0, 2), "0/");
    Tap(CourseEntry(0), "the first course entry");
    EXPECT_TRUE(Shown("CourseInfoCanvas"));
}

void RemoveEverything(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, GameStart,
    ::testing::Values(
        // The data folder emptied; the local cloud's copy has no play time yet, so nothing comes back.
        StartCase{"SaveFileDeleted", RemoveEverything, false, false},
        StartCase{"SaveFileUnreadable",
                  [](const std::string& folder) {
                      RemoveEverything(folder);
                      std::ofstream(folder + "/" + SaveHandler::FILENAME, std::ios::binary) << "not a save file";
                  },
                  false, true},
        StartCase{"SignedOut", [](const std::string&) {}, true, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arc
