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
// player who signed out. And two more roads: a player with no tickets, no diamonds and no video
// left who buys tickets from the out-of-tickets offer of a race and races on; and the back key
// (Escape) taking the player from every screen, one screen at a time, back to the title.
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

// --- no tickets: the race's out-of-tickets offer leads through the store back to racing ---

TEST_F(GameFlow, APlayerWithNoTicketsAndNoVideoBuysTicketsFromTheRacesOfferAndRaces) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    ASSERT_NO_FATAL_FAILURE(TitleToMenu());
    ASSERT_NO_FATAL_FAILURE(DeclineWelcomeTutorial());
    // Course 4 is open (four trophies on course 1), one ticket is left, no diamonds, and today's
    // videos are used up.
    SaveData& record = SaveHandler::Instance().GetSaveData();
    record.ticketChallengeCount = 0;
    record.ticketChallengeFreeCount = 1;
    record.diamondsCount = 0;
    record.rewardedAdsBlueTicketPerDay[DeviceClock::Today()] = RewardedAdHandler::GetDailyLimit(RewardedAdHandler::RewardType::BlueTicket);
    for (int i = 0; i < 4; ++i)
        CourseStatisticHandler::Instance().GetStatisticsForCourse(COURSE)->clearedChallenges.push_back("challenge-" + std::to_string(i));
    SaveHandler::Instance().Save();
    ASSERT_NO_FATAL_FAILURE(MenuToSelector());
    Tap(CourseEntry(3), "the fourth course entry");
    Wait(0.3);
    Tap("RaceButton");
    ASSERT_TRUE(ReachScreen("Race"));
    Frame();
    ASSERT_NO_FATAL_FAILURE(StartTheRace());
    EXPECT_EQ(TicketHandler::Instance().GetNumberOfChallengeTickets(), 0) << "the green light took the last ticket";
    Tap("BackButton");
    Tap(Find("QuitRacePopup")->FindInSubtree("YesButton"), "the quit question's yes");
    ASSERT_TRUE(RunUntil([&] { return Shown("RetryButton"); }, 5.0)) << "a quit race shows the result panel";
    Wait(0.5);  // the panel slides in

    // Retry: the offer, with no video and no diamonds, buys diamonds; the store opens on them.
    Tap("RetryButton");
    ASSERT_TRUE(Shown("OutOfTicketsPopup"));
    EXPECT_EQ(Label(Find("OutOfTicketsPopup")->FindInSubtree("Message")), Language::Instance().GetPhrase("OUT_OF_TICKETS_BUY_DIAMONDS"));
    EXPECT_EQ(Label(Find("OutOfTicketsPopup")->FindInSubtree("ActionButton")->FindInSubtree("Label")), "Store")
        << "the offer's button says where it leads, not just OK";
    Tap(Find("OutOfTicketsPopup")->FindInSubtree("ActionButton"), "the offer's action");
    ASSERT_TRUE(RunUntil([&] { return Shown("Store"); }, 1.0)) << "the store opens over the race";
    EXPECT_EQ(Screen(), "Race");
    EXPECT_TRUE(Shown("TabContainerDiamond"));
    ASSERT_TRUE(RunUntil([&] { return Shown("PurchaseDialog") || Label("DiamondInformationText") == Language::Instance().GetPhrase("DIAMOND_INFO"); }, 3.0))
        << "the store connects";
    Tap(Find("Diamonds50")->FindInSubtree("BuyButton"), "50 diamonds");
    ASSERT_TRUE(RunUntil([&] { return Shown("PurchaseDialog"); }, 2.0));
    Tap(Find("PurchaseDialog")->FindInSubtree("BuyButton"), "the payment's buy");
    ASSERT_TRUE(RunUntil([&] { return DiamondHandler::Instance().GetNumberOfDiamonds() == 50; }, 3.0));
    if (RunUntil([&] { return Shown("PopupReward"); }, 1.0)) Tap(Find("PopupReward")->FindInSubtree("OkButton"), "the reward's OK");
    // Tickets for diamonds, on the ticket tab.
    Tap("TabBlueTicket");
    Tap(Find("TabContainerBlueTicket")->FindInSubtree("Bundle1"), "the smallest ticket bundle");
    // The store's popups go on top of it, as its last child.
    GameObject* store = Find("Store");
    GameObject* confirm = store->Child(store->ChildCount() - 1);
    ASSERT_EQ(confirm->Name(), "PurchaseConfirmPopup");
    Tap(confirm->FindInSubtree("YesButton"), "the confirm popup's yes");
    ASSERT_TRUE(RunUntil([&] { return TicketHandler::Instance().GetNumberOfChallengeTickets() > 0; }, 2.0));
    const int tickets = TicketHandler::Instance().GetNumberOfChallengeTickets();
    EXPECT_LT(DiamondHandler::Instance().GetNumberOfDiamonds(), 50);
    while (GameObject* popup = Find("PopupReward")) Tap(popup->FindInSubtree("OkButton"), "the reward's OK");

    // Closing the store uncovers the result panel; the retry races.
    Tap(Find("Store")->FindInSubtree("BackButton"), "the store's back button");
    ASSERT_TRUE(RunUntil([&] { return !Find("Store"); }, 1.0));
    ASSERT_TRUE(Shown("RetryButton")) << "the result panel again";
    Tap("RetryButton");
    ASSERT_TRUE(RunUntil([&] { return RaceDirector::Instance() && RaceDirector::Instance()->carState == State::CourseOverview; }));
    ASSERT_NO_FATAL_FAILURE(StartTheRace());
    ASSERT_TRUE(RunUntil([&] { return Director().carState == State::Driving; }, 2.0)) << "the car drives";
    EXPECT_EQ(TicketHandler::Instance().GetNumberOfChallengeTickets(), tickets - 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// --- the back key: from every screen, one screen at a time, back to the title ---

TEST_F(GameFlow, EscapeBacksOutOfEveryScreenOneAtATimeToTheTitle) {
    controls = Controls::MouseAndKeys;
    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    ASSERT_NO_FATAL_FAILURE(TitleToMenu());
    Back();
    ASSERT_TRUE(Shown("WelcomeTutorial")) << "the welcome tutorial waits for its own button";
    ASSERT_NO_FATAL_FAILURE(DeclineWelcomeTutorial());

    // Screens of the menu: each one back to the menu, and the menu stays.
    const struct {
        const char* button;
        const char* shown;  // the screen or the panel it opens
    } fromMenu[] = {{"SettingsButton", "Settings"}, {"CareerButton", "Championship"}, {"TutorialButton", "TutorialRace"},
                    {"AchievementsButton", "AchievementsScreen"}, {"LeaderboardButton", "LeaderboardScreen"}};
    for (const auto& c : fromMenu) {
        SCOPED_TRACE(c.button);
        Tap(c.button);
        ASSERT_TRUE(RunUntil([&] { return Screen() == c.shown || Shown(c.shown); }, 3.0));
        Back();
        EXPECT_EQ(Screen(), "MainMenu");
        EXPECT_FALSE(Shown(c.shown));
        if (RunUntil([&] { return Shown("DailyReward"); }, 2.0)) {
            // The menu, come back to, offers the day's reward: the key takes it as its OK does.
            Back();
            EXPECT_FALSE(Find("DailyReward"));
            EXPECT_EQ(Screen(), "MainMenu");
        }
    }
    // The championship hub: its panels and the screens it leads to come back to it.
    Tap("CareerButton");
    ASSERT_TRUE(ReachScreen("Championship"));
    const struct {
        const char* button;
        const char* shown;
    } fromHub[] = {{"RaceMenuButton", "RaceDetails"}, {"ChampionshipDetailsButton", "ChampionshipDetails"},
                   {"StandingsButton", "ChampionshipStandings"}, {"NewChampionshipButton", "ChampionshipSelection"}};
    for (const auto& c : fromHub) {
        SCOPED_TRACE(c.button);
        Wait(0.3);
        Tap(c.button);
        ASSERT_TRUE(RunUntil([&] { return Screen() == c.shown || Shown(c.shown); }, 3.0));
        Back();
        EXPECT_TRUE(ReachScreen("Championship", 1.0));
        EXPECT_FALSE(Shown(c.shown));
    }
    Back();
    ASSERT_TRUE(ReachScreen("MainMenu", 1.0));

    Tap("SettingsButton");
    ASSERT_TRUE(ReachScreen("Settings"));
    Tap("DeleteDataButton");
    ASSERT_TRUE(Shown("DeleteDataPopup"));
    Back();
    EXPECT_FALSE(Find("DeleteDataPopup")) << "the question answered no";
    EXPECT_EQ(Screen(), "Settings");
    Back();
    ASSERT_EQ(Screen(), "MainMenu");

    // The selector: the store, the help overlay and the info page close first.
    ASSERT_NO_FATAL_FAILURE(MenuToSelector());
    Tap(Find("BlueTicketCounter")->FindInSubtree("PlusButton"), "the ticket counter's plus");
    ASSERT_TRUE(Shown("Store"));
    GameObject* video = Find("TabContainerBlueTicket")->FindInSubtree("WatchVideoButton");
    EXPECT_TRUE(RunUntil([&] { return video->GetComponent<Button>()->IsInteractable(); }, 3.0))
        << "the ticket tab offers a video once one is ready";
    Back();
    EXPECT_FALSE(Find("Store"));
    Tap("HelpButton");
    ASSERT_TRUE(Shown("HelpOverlay"));
    Back();
    EXPECT_FALSE(Find("HelpOverlay"));
    Tap(CourseEntry(0), "the first course entry");
    ASSERT_TRUE(Shown("CourseInfoCanvas"));
    Back();
    EXPECT_FALSE(Shown("CourseInfoCanvas"));
    EXPECT_EQ(Screen(), "CourseSelector");

    // A race: the quit question, answered no by the key, then yes; the result panel leads back.
    Tap(CourseEntry(0), "the first course entry");
    Wait(0.3);
    Tap("RaceButton");
    ASSERT_TRUE(ReachScreen("Race"));
    ASSERT_NO_FATAL_FAILURE(StartTheRace());
    Back();
    ASSERT_TRUE(Shown("QuitRacePopup")) << "the key asks whether to quit";
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Back();
    EXPECT_FALSE(Find("QuitRacePopup")) << "and answers no";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Director().carState, State::Driving);
    Back();
    Tap(Find("QuitRacePopup")->FindInSubtree("YesButton"), "the quit question's yes");
    ASSERT_TRUE(RunUntil([&] { return Shown("CoursesButton"); }, 5.0));
    Back();
    ASSERT_TRUE(ReachScreen("CourseSelector"));
    Back();
    ASSERT_TRUE(ReachScreen("MainMenu"));
    Back();
    ASSERT_TRUE(ReachScreen("Title"));
    Wait(0.5);
    EXPECT_EQ(Screen(), "Title") << "the title is the end of the way back";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// --- ticket returns run from every start ---

TEST_F(GameFlow, AFreeTicketDueBackReturnsWhateverScreenTheGameStartsOn) {
    // An earlier run spent a free ticket an hour ago: it is due back now.
    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    ASSERT_NO_FATAL_FAILURE(TitleToMenu());
    ASSERT_NO_FATAL_FAILURE(DeclineWelcomeTutorial());
    Quit();
    const SaveData before = StoredRecord(DataFolder());
    CommandLine menu, race;
    menu.scene = "MainMenu";
    race.course = COURSE;
    for (const CommandLine& start : {menu, race}) {
        SCOPED_TRACE(start.course.empty() ? "--scene MainMenu" : "--course");
        SaveData record = before;
        record.ticketChallengeFreeCount = before.ticketChallengeFreeCount - 1;
        record.regainChallengeTicketsTimes = {DateTime::FromCivil(2026, 3, 14, 11, 0, 0, DateTimeKind::Local)};
        std::string error;
        ASSERT_TRUE(SaveLocalFile(DataFolder(), SaveHandler::FILENAME).Write(record.Serialize(), &error)) << error;
        Launch(start);
        Wait(2.0);
        EXPECT_EQ(TicketHandler::Instance().GetNumberOfFreeChallengeTickets(), before.ticketChallengeFreeCount) << "handed back";
        EXPECT_TRUE(TicketHandler::Instance().GetRegainChallengeTicketsTimes().empty());
        Quit();
    }
}

// --- the ticket counter's "5+15" explains itself ---

TEST_F(GameFlow, ATapOnATicketCountsDigitsOpensItsPopup) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    ASSERT_NO_FATAL_FAILURE(TitleToMenu());
    ASSERT_NO_FATAL_FAILURE(DeclineWelcomeTutorial());
    for (const char* counter : {"BlueTicketCounter", "GreenTicketCounter"}) {
        SCOPED_TRACE(counter);
        Tap(Find(counter)->FindInSubtree("Count"), "the counter's digits");
        ASSERT_TRUE(RunUntil([&] { return Shown("TicketPopup"); }, 1.0)) << "the digits take the tap";
        EXPECT_EQ(Label(Find("TicketPopup")->FindInSubtree("PopupTextOne")), "") << "no countdown while every free ticket is in hand";
        EXPECT_TRUE(Find("TicketPopup")->FindInSubtree("AllBackText")->ActiveInHierarchy()) << "the box says they are all back";
        Tap(Find("TicketPopup")->FindInSubtree("CloseButton"), "the popup's close button");
        ASSERT_TRUE(RunUntil([&] { return !Find("TicketPopup"); }, 1.0));
    }
}

// --- keys alone: Tab to a button, Return to press it, Escape to go back ---

TEST_F(GameFlow, KeysAlonePlayFromTheTitleThroughARaceAndBackToTheTitle) {
    controls = Controls::MouseAndKeys;
    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    KeysTo("StartButton");
    ASSERT_TRUE(ReachScreen("MainMenu"));
    Wait(0.2);
    KeysTo("NextButton");
    KeysTo("NextButton");
    KeysTo("NoButton");
    ASSERT_FALSE(Find("WelcomeTutorial"));
    KeysTo("ChallengeButton");
    ASSERT_TRUE(ReachScreen("CourseSelector"));
    Wait(0.2);
    KeysTo(CourseEntry(0), "the first course entry");
    ASSERT_TRUE(Shown("CourseInfoCanvas"));
    Wait(0.3);
    KeysTo("RaceButton");
    ASSERT_TRUE(ReachScreen("Race"));
    ASSERT_NO_FATAL_FAILURE(StartTheRace());  // Space skips the flyover, Return starts
    ASSERT_TRUE(RunUntil([&] { return Director().carState == State::Driving; }, 2.0));
    KeysTo("ZoomOutButton");  // a HUD button by Tab and Return: the race does not drive on it
    EXPECT_EQ(Director().carState, State::Driving);
    Back();
    KeysTo(Find("QuitRacePopup")->FindInSubtree("YesButton"), "the quit question's yes");
    ASSERT_TRUE(RunUntil([&] { return Shown("CoursesButton"); }, 5.0));
    Wait(0.5);
    KeysTo("MainMenuButton");
    ASSERT_TRUE(ReachScreen("MainMenu"));
    Back();
    ASSERT_TRUE(ReachScreen("Title"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// --- the title's language picker ---

TEST_F(GameFlow, ALanguageIsChosenByATapAnywhereOnItsEntryFlagOrName) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    Tap("FlagButton");
    ASSERT_TRUE(Shown("LanguageCanvas"));
    const struct {
        const char* entry;
        const char* part;
        const char* language;
    } taps[] = {{"Svenska", "Label", Language::LANG_SWEDISH}, {"English", "Label", Language::LANG_ENGLISH},
                {"Svenska", "Flag", Language::LANG_SWEDISH}, {"English", "Flag", Language::LANG_ENGLISH}};
    for (const auto& t : taps) {
        // On the middle of the part (a name takes no taps itself: the entry under it does).
        const Vec2 at = Centre(*Find(t.entry)->FindChild(t.part));
        Press(at);
        Release(at);
        EXPECT_EQ(PlayerPrefs::GetString(Language::PREF_LANGUAGE, ""), t.language) << t.entry << " " << t.part;
        EXPECT_EQ(Label(Find("LanguageCanvas")->FindInSubtree("Headline")), Language::Instance().GetPhrase("LANGUAGE_HEADLINE"));
    }
    Back();
    EXPECT_FALSE(Shown("LanguageCanvas")) << "the key closes the picker";
    EXPECT_EQ(Screen(), "Title");
}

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
