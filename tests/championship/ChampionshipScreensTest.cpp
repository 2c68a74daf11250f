// The championship screens as the game loads them, headless, on the game's own catalogue and
// scenes: the selection's padlocks and abort question, the hub's next race, status and ticket
// check, the race details before the first heat, the final heat's points view, and the podium
// reward of the standings panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameSetup.h"
#include "courses/GameServiceIds.h"
#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipRandom.h"
#include "championship/ChampionshipSceneHandler.h"
#include "championship/ChampionshipSelectionHandler.h"
#include "championship/FinalHeatResultHandler.h"
#include "championship/QualHeatResultHandler.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakeGameServices.h"
#include "platform/services/FakeRewardedAds.h"
#include "platform/ui/Button.h"
#include "platform/SceneLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Image.h"
#include "player/DiamondHandler.h"
#include "player/RewardedAdHandler.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipHistory.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/AssistantHandler.h"
#include "presentation/Language.h"
#include "shell/SceneSwitcher.h"

namespace arc {
namespace {

using State = ChampionshipStatus::ChampionshipState;

class ChampionshipScreens : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuietBelow(LogLevel::Error);
        folder = std::filesystem::path(::testing::TempDir()) / ("arc-champ-screens-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "data");
        std::filesystem::create_directories(folder / "config");
        Storage::SetPersistentDataPath((folder / "data").string());
        Storage::SetConfigPath((folder / "config").string());
        PlayerPrefs::Reload();
        Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_DATA_DIR);
        Resources::Clear();
        Language::Reset();
        ResetServices();
        GameServices::SetInstance(services);
        RewardedAds::SetInstance(ads);
        Analytics::SetInstance(analytics);
        ChampionshipHandler::Instance().SetRandom(std::make_unique<SeededChampionshipRandom>(11));
        GameSetup::RegisterComponents();
        Time::Reset();
        Input::State() = InputState{};
        Screen::SetWindowPixelSize(540, 960);
        engine = std::make_unique<Engine>(backend);
        InstallUi(*engine);
        InstallGameServicePump(*engine);
    }
    void TearDown() override {
        engine.reset();
        ResetServices();
        Resources::Clear();
        Language::Reset();
        Input::State() = InputState{};
        std::filesystem::remove_all(folder);
        PlayerPrefs::Reload();
        Debug::SetQuietBelow(LogLevel::Info);
    }
    static void ResetServices() {
        ChampionshipHandler::Reset();
        RewardedAdHandler::Reset();
        AssistantHandler::Reset();
        TicketHandler::Reset();
        DiamondHandler::Reset();
        SaveHandler::Reset();
        GameServices::Reset();
        RewardedAds::Reset();
        Analytics::Reset();
    }

    World& world() { return engine->GetWorld(); }
    void Frame(float dt = 1.0f / 60.0f) { engine->RunOneFrame(dt); }
    void Seconds(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.01f) Frame(0.01f);
    }
    void Load(const char* scene) {
        world().LoadSceneNow(scene, false);
        Frame();
    }
    std::string Screen() { return world().SceneCount() > 1 ? world().SceneAt(1).Name() : std::string(); }
    GameObject* Find(const std::string& name) { return world().Find(name); }
    static std::string LabelOf(GameObject* o) {
        Text* text = o ? o->GetComponent<Text>() : nullptr;
        return text ? text->text : "<no label>";
    }
    std::string Label(const std::string& name) { return LabelOf(Find(name)); }
    bool Shown(const std::string& name) {
        GameObject* o = Find(name);
        return o && o->ActiveInHierarchy();
    }
    void Press(const std::string& name) {
        GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        Button* button = o->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << name;
        button->Press();
        Frame();
    }
    // The three labels of a list's row.
    static std::vector<std::string> Row(GameObject* list, size_t index) {
        GameObject* row = list && index < list->ChildCount() ? list->Child(index) : nullptr;
        if (!row) return {"<no row>"};
        return {LabelOf(row->Child(0)), LabelOf(row->Child(1)), LabelOf(row->Child(2))};
    }

    ChampionshipHandler& Handler() { return ChampionshipHandler::Instance(); }
    ChampionshipStatus& Status() { return Handler().GetCurrentStatus(); }
    const ChampionshipData& Championship() { return *Handler().GetCurrentChampionshipData(); }
    SaveData& Data() { return SaveHandler::Instance().GetSaveData(); }
    std::string Phrase(const std::string& key) { return Language::Instance().GetPhrase(key); }

    // Completes the current event with the player at `place` (1 = fastest) among the computer
    // drivers: qualifying 30 s, final 60 s; the drivers before the player a second faster each.
    void CompleteEvent(int place) {
        ChampionshipEvent& event = *Handler().GetCurrentEvent();
        const auto& drivers = Championship().GetDrivers();
        for (size_t i = 0; i < drivers.size(); ++i) {
            const float offset = static_cast<float>(static_cast<int>(i) + 1 - place + (static_cast<int>(i) + 1 >= place ? 1 : 0));
            event.driversQualifyingResults.push_back(std::make_shared<DriverResult>(drivers[i].GetIdName(), 30.0f + offset));
            event.driversFinalResults.push_back(std::make_shared<DriverResult>(drivers[i].GetIdName(), 60.0f + offset));
        }
        Status().RegisterQualifyingTime(30.0f);
        Status().StartFinalHeat();
        Status().ReportFinalHeatTime(60.0f, true, false);
        Status().StartNextEvent(Championship());
    }
    void FinishChampionship(int place) {
        while (Status().GetState() != State::ChampionshipFinished) CompleteEvent(place);
    }
    // An archived championship of that id, completed or not, at that final position.
    void Archive(const std::string& id, bool completed, int position) {
        auto history = std::make_shared<ChampionshipHistory>();
        history->championshipId = id;
        history->isChampionshipCompleted = completed;
        history->totalPosition = position;
        Handler().GetHistory().push_back(history);
    }
    void SetGreenTickets(int tickets) {
        Data().ticketCareerCount = 0;
        Data().ticketCareerFreeCount = tickets;
    }

    std::filesystem::path folder;
    std::shared_ptr<FakeGameServices> services = std::make_shared<FakeGameServices>();
    std::shared_ptr<FakeRewardedAds> ads = std::make_shared<FakeRewardedAds>();
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    HeadlessBackend backend;
    std::unique_ptr<Engine> engine;
};

// --- the selection ----------------------------------------------------------------------------

TEST_F(ChampionshipScreens, SelectionPadlocksAndPressesFollowTheWinOfThePreviousChampionship) {
    struct Case {
        const char* story;
        bool wonFirst;            // an archived, completed run of "1" in first place
        bool currentFinished;     // the championship in progress is over
        const char* pressed;
        bool padlockTwoShown;
        const char* popupHeadline;  // the popup that opens, or null when the championship starts
        const char* runningAfter;   // the championship in progress afterwards
    };
    const Case cases[] = {
        {"a new player: 2 is locked", false, false, "2", true, "LOCKED_CHAMPIONSHIP_HEADLINE", "1"},
        {"3 stays locked until 2 is won", true, true, "3", false, "LOCKED_CHAMPIONSHIP_HEADLINE", "1"},
        {"1 while 1 is unfinished asks", false, false, "1", true, "ABORT_CHAMPIONSHIP_HEADLINE", "1"},
        {"2 after winning 1, while one is unfinished, asks", true, false, "2", false, "ABORT_CHAMPIONSHIP_HEADLINE", "1"},
        {"after a finished one it starts at once", true, true, "2", false, nullptr, "2"},
        {"a second place in 1 does not open 2", false, true, "2", true, "LOCKED_CHAMPIONSHIP_HEADLINE", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        ResetServices();
        GameServices::SetInstance(services);
        Analytics::SetInstance(analytics);
        if (c.wonFirst) Archive("1", true, 1);
        if (!c.wonFirst && c.currentFinished) Archive("1", true, 2);
        if (c.currentFinished) FinishChampionship(4);
        const size_t archived = Handler().GetHistory().size();
        SceneSwitcher::Instance().championshipBackScene = "Championship";
        Load("ChampionshipSelection");
        ChampionshipSelectionHandler* selection = ChampionshipSelectionHandler::Instance();
        ASSERT_NE(selection, nullptr);
        EXPECT_FALSE(Shown("Championship1Padlock")) << "1 is always open";
        EXPECT_EQ(Shown("Championship2Padlock"), c.padlockTwoShown);

        selection->OnChampionshipButtonPressed(c.pressed);
        Frame();
        GameObject* popup = Find(c.popupHeadline && std::string(c.popupHeadline) == "ABORT_CHAMPIONSHIP_HEADLINE" ? "QuestionPopup"
                                                                                                                 : "PopupMessage");
        if (c.popupHeadline) {
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(LabelOf(popup->Child(0)->Child(0)), Phrase(c.popupHeadline));
            if (popup->Name() == "QuestionPopup") {
                const Image* yes = popup->Child(0)->Child(2)->Child(0)->GetComponent<Image>();
                EXPECT_GT(yes->color.r, yes->color.g) << "abandoning a championship is no inviting green yes";
            }
            EXPECT_EQ(Screen(), "ChampionshipSelection");
            EXPECT_EQ(Handler().GetHistory().size(), archived) << "nothing archived yet";
        } else {
            EXPECT_EQ(Screen(), "Championship") << "back where the selection was opened";
            EXPECT_EQ(Handler().GetHistory().size(), archived + 1);
        }
        EXPECT_EQ(Status().GetCurrentChampionshipId(), c.runningAfter);
    }
}

TEST_F(ChampionshipScreens, TheAbortQuestionArchivesTheUnfinishedChampionshipOnYesAndChangesNothingOnNo) {
    CompleteEvent(2);
    SceneSwitcher::Instance().championshipBackScene = "Championship";
    Load("ChampionshipSelection");
    ChampionshipSelectionHandler& selection = *ChampionshipSelectionHandler::Instance();

    selection.OnChampionshipButtonPressed("1");
    Frame();
    ASSERT_TRUE(Shown("QuestionPopup"));
    Press("NoButton");
    EXPECT_FALSE(Find("QuestionPopup")) << "no only closes the question";
    EXPECT_TRUE(Handler().GetHistory().empty());
    EXPECT_EQ(Status().GetCurrentEventNumber(), 2);

    selection.OnChampionshipButtonPressed("1");
    Frame();
    Press("YesButton");
    ASSERT_EQ(Handler().GetHistory().size(), 1u);
    const ChampionshipHistory& archived = *Handler().GetHistory().front();
    EXPECT_FALSE(archived.isChampionshipCompleted);
    EXPECT_EQ(archived.championshipEvents.size(), 2u) << "the event raced and the one begun";
    EXPECT_EQ(Status().GetCurrentChampionshipId(), "1");
    EXPECT_EQ(Status().GetCurrentEventNumber(), 1) << "the pressed championship starts again at its first event";
    EXPECT_EQ(Status().GetState(), State::QualHeat1);
    Frame();
    EXPECT_EQ(Screen(), "Championship");
}

// --- the hub ----------------------------------------------------------------------------------

TEST_F(ChampionshipScreens, TheHubShowsTheNextRaceAndStatusAndComparesTheTotalWithTheBestEarlierRun) {
    Load("Championship");
    EXPECT_EQ(Label("QualificationPositionText"), Phrase("YOUR_QUAL_POSITION") + " -");
    EXPECT_EQ(Label("StandingsText"), Language::Instance().GetPhrase("CURRENT_STANDINGS_TEXT", "-"));
    EXPECT_EQ(Label("ChampionshipTotalTimeText"), "-") << "left as it is in event 1";
    EXPECT_EQ(Label("CourseText"), Championship().GetCourseDataByNumber(1)->GetTranslatedName());
    EXPECT_EQ(LabelOf(Find("RaceActionButton")->Child(0)), Status().GetHeatTypeString());
    EXPECT_FALSE(Shown("ChampionshipFinishedText"));

    // An earlier completed run of this championship, 2.5 s slower over the first two events.
    FinishChampionship(1);
    const std::vector<std::shared_ptr<ChampionshipEvent>> earlier = Status().GetEvents();
    for (const auto& event : earlier) event->finalHeatResult += 1.25f;
    Handler().ArchiveAndStartNew("1");
    CompleteEvent(1);
    CompleteEvent(1);
    Load("Championship");
    EXPECT_EQ(Label("QualificationPositionText"), Phrase("YOUR_QUAL_POSITION") + " -");
    EXPECT_EQ(Label("StandingsText"), Language::Instance().GetPhrase("CURRENT_STANDINGS_TEXT", "1"));
    EXPECT_EQ(Label("ChampionshipTotalTimeText"), "03.00.00") << "two events of 30 + 60 s";
    EXPECT_EQ(Label("ChampionshipDifferenceTimeText"), "(-00.02.50)");
    Color green;
    Color::Parse(ChampionshipSceneHandler::GREEN_COLOUR_HEX, green);
    EXPECT_EQ(Find("ChampionshipDifferenceTimeText")->GetComponent<Text>()->color, green);

    FinishChampionship(1);
    Load("Championship");
    EXPECT_TRUE(Shown("ChampionshipFinishedText"));
    for (const char* gone : {"LeftPanel", "RightPanel", "NextRaceButtonPanel", "NextRaceHeadline"}) EXPECT_FALSE(Shown(gone)) << gone;
    EXPECT_TRUE(Shown("NewChampionshipButton"));
}

TEST_F(ChampionshipScreens, AHeatNeedsAsManyGreenTicketsAsLapsAndTheOfferFollowsTheDiamonds) {
    const int laps = Championship().GetNumberOfLapsQual();
    ASSERT_GE(laps, 1);
    struct Case {
        int tickets;
        int diamonds;
        bool videoReady;
        const char* offer;  // the popup's message phrase, or null when the heat starts
    };
    const Case cases[] = {
        {laps - 1, 60, false, "OUT_OF_TICKETS_BUY_TICKETS"},
        {laps - 1, 59, false, "OUT_OF_TICKETS_BUY_DIAMONDS"},
        {laps - 1, 0, true, "OUT_OF_TICKETS_AD_REWARD"},
        {laps, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tickets) + " tickets, " + std::to_string(c.diamonds) + " diamonds");
        SetGreenTickets(c.tickets);
        Data().diamondsCount = c.diamonds;
        ads->SetReady(RewardedAdHandler::GetPlacementId(RewardedAdHandler::RewardType::GreenTicket), c.videoReady);
        Load("Championship");
        Press("RaceActionButton");
        Frame();
        GameObject* popup = Find("OutOfTicketsPopup");
        if (c.offer) {
            ASSERT_NE(popup, nullptr);
            const std::string expected = std::string(c.offer) == "OUT_OF_TICKETS_AD_REWARD"
                                             ? Language::Instance().GetPhrase(c.offer, std::to_string(RewardedAdHandler::GetRewardAmount(RewardedAdHandler::RewardType::GreenTicket)))
                                             : Phrase(c.offer);
            EXPECT_EQ(LabelOf(popup->Child(0)->Child(2)), expected);
            EXPECT_EQ(TicketHandler::Instance().GetNumberOfCareerTickets(), c.tickets) << "the check uses no ticket";
        } else {
            EXPECT_EQ(popup, nullptr);
            EXPECT_EQ(TicketHandler::Instance().GetNumberOfCareerTickets(), c.tickets) << "the heat uses its ticket at the green light";
        }
    }
}

TEST_F(ChampionshipScreens, TheBackKeyClosesTheTopmostPanelFirstThenLeavesForTheMainMenu) {
    Load("Championship");
    auto backKey = [this] {
        backend.Queue([](InputState& s) { s.KeyDown(Key::Escape); });
        Frame();
        backend.Queue([](InputState& s) { s.KeyUp(Key::Escape); });
        Frame();
        Frame();
    };
    struct Case {
        const char* button;
        const char* panel;
    };
    for (const Case& c : {Case{"RaceMenuButton", "RaceDetails"}, Case{"ChampionshipDetailsButton", "ChampionshipDetails"},
                          Case{"InfoButton", "HelpOverlay"}}) {
        SCOPED_TRACE(c.panel);
        Press(c.button);
        ASSERT_TRUE(Shown(c.panel));
        backKey();
        EXPECT_FALSE(Find(c.panel));
        EXPECT_EQ(Screen(), "Championship");
    }
    SetGreenTickets(0);
    Press("RaceActionButton");
    ASSERT_TRUE(Shown("OutOfTicketsPopup"));
    backKey();
    EXPECT_FALSE(Find("OutOfTicketsPopup")) << "the key closes a popup as its close button does";
    EXPECT_EQ(Screen(), "Championship");
    backKey();
    EXPECT_EQ(Screen(), "MainMenu");
}

// --- the race details panel ---------------------------------------------------------------------

TEST_F(ChampionshipScreens, RaceDetailsBeforeTheFirstHeatListThePlayerFirstWithoutAFinal) {
    Load("Championship");
    Press("RaceMenuButton");
    Frame();
    GameObject* list = Find("QualStandingsPanel");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"-", Phrase("DRIVER_PLAYER"), "-"}));
    const auto& drivers = Championship().GetDrivers();
    EXPECT_EQ(Row(list, 2)[1], drivers.front().GetTranslatedName()) << "then the drivers in catalogue order";
    EXPECT_EQ(Row(list, 1 + drivers.size())[1], drivers.back().GetTranslatedName());
    EXPECT_FALSE(Find("FinalHeatButton")->GetComponent<Button>()->IsInteractable());
    EXPECT_TRUE(Find("QualHeatButton")->GetComponent<Button>()->IsInteractable());
    EXPECT_EQ(Label("StartOrderValue"), "-");
    EXPECT_EQ(Label("QualHeatOneTime"), "-");

    // After one heat, slower than three computer drivers: fourth, and five start before the player.
    ChampionshipEvent& event = *Handler().GetCurrentEvent();
    for (size_t i = 0; i < drivers.size(); ++i)
        event.driversQualifyingResults.push_back(std::make_shared<DriverResult>(drivers[i].GetIdName(), i < 3 ? 29.0f : 31.0f + i));
    Status().RegisterQualifyingTime(30.0f);
    Load("Championship");
    Press("RaceMenuButton");
    Frame();
    list = Find("QualStandingsPanel");
    EXPECT_EQ(Row(list, 4), (std::vector<std::string>{"4", Phrase("DRIVER_PLAYER"), "00.30.00"}));
    EXPECT_EQ(Label("StartOrderValue"), std::to_string(1 + drivers.size() - 3));
    EXPECT_EQ(Label("QualHeatOneTime"), "00.30.00");
    EXPECT_TRUE(Find("FinalHeatButton")->GetComponent<Button>()->IsInteractable());
}

// --- the standings scene --------------------------------------------------------------------------

TEST_F(ChampionshipScreens, StandingsShareThePlacesOfEqualPointsAndListTheCoursesAndTheHistory) {
    // Event 1: two drivers tied in front of the player (10 points each), the player third (6).
    const auto& drivers = Championship().GetDrivers();
    ChampionshipEvent& event = *Handler().GetCurrentEvent();
    for (size_t i = 0; i < drivers.size(); ++i) {
        event.driversQualifyingResults.push_back(std::make_shared<DriverResult>(drivers[i].GetIdName(), i < 2 ? 30.0f : 40.0f));
        event.driversFinalResults.push_back(std::make_shared<DriverResult>(drivers[i].GetIdName(), 60.0f + i));
    }
    event.driversFinalResults[1]->result = 60.0f;
    Status().RegisterQualifyingTime(31.0f);
    Status().StartFinalHeat();
    Status().ReportFinalHeatTime(61.0f, true, false);
    Status().StartNextEvent(Championship());
    Load("ChampionshipStandings");

    GameObject* standings = Find("CurrentStandingsContainer");
    EXPECT_EQ(Row(standings, 2), (std::vector<std::string>{"1", drivers[0].GetTranslatedName(), "10"}));
    EXPECT_EQ(Row(standings, 3), (std::vector<std::string>{"1", drivers[1].GetTranslatedName(), "10"}));
    EXPECT_EQ(Row(standings, 4), (std::vector<std::string>{"3", Phrase("DRIVER_PLAYER"), "6"}));
    GameObject* courses = Find("CourseResultContainer");
    ASSERT_EQ(courses->ChildCount(), static_cast<size_t>(Championship().GetNumberOfCourses()));
    EXPECT_EQ(Row(courses, 0), (std::vector<std::string>{"3", Championship().GetCourseDataByNumber(1)->GetTranslatedName(), "6"}));
    EXPECT_EQ(Row(courses, 1), (std::vector<std::string>{"-", Championship().GetCourseDataByNumber(2)->GetTranslatedName(), "-"}));
    EXPECT_EQ(Find("CourseResultContainer")->rectTransform()->sizeDelta.y, 100.0f * Championship().GetNumberOfCourses() + 100.0f);
    GameObject* history = Find("HistoryResultContainer");
    ASSERT_EQ(history->ChildCount(), 1u);
    EXPECT_EQ(Row(history, 0), (std::vector<std::string>{"", Language::Instance().GetPhrase("HISTORY_EMPTY_TEXT"), ""}))
        << "no archived championship: one row says so";
    EXPECT_EQ(Find("HistoryResultsContainer")->rectTransform()->sizeDelta.y, 300.0f);

    Handler().ArchiveAndStartNew("1");
    Load("ChampionshipStandings");
    history = Find("HistoryResultContainer");
    EXPECT_EQ(Row(history, 0), (std::vector<std::string>{"-", Championship().GetTranslatedChampionshipName(), "6"}))
        << "not completed: no position";
    EXPECT_EQ(Label("NumberOfCourseWinsText"), Language::Instance().GetPhrase("CHAMPIONSHIP_WINS_TEXT", "0"));
}

// --- the final heat's result screen and the standings panel -------------------------------------

// The final's screen over the standings scene's canvas (any scene with a "Canvas" will do).
FinalHeatResultHandler& OpenFinalScreen(World& world, const ChampionshipEvent& event, float time) {
    GameObject* screen = world.Instantiate(world.Library().LoadTemplate("templates/championship/FinalHeatResult"), world.Find("Canvas"));
    auto* handler = screen->GetComponent<FinalHeatResultHandler>();
    handler->ShowResult(time, event);
    return *handler;
}

TEST_F(ChampionshipScreens, TheFinalScreenSharesTiedPositionsAndItsFirstNextShowsThePoints) {
    // Two drivers tied in front of the player (90 s each), the player at 91 s, the others slower:
    // positions 1, 1, 3, 4, ...
    const auto& drivers = Championship().GetDrivers();
    ChampionshipEvent& event = *Handler().GetCurrentEvent();
    for (size_t i = 0; i < drivers.size(); ++i) {
        const float qual = i < 2 ? 30.0f : 31.0f + i;
        event.driversQualifyingResults.push_back(std::make_shared<DriverResult>(drivers[i].GetIdName(), qual));
        event.driversFinalResults.push_back(std::make_shared<DriverResult>(drivers[i].GetIdName(), 60.0f));
    }
    Status().RegisterQualifyingTime(29.0f);
    Status().StartFinalHeat();
    Status().ReportFinalHeatTime(62.0f, true, false);  // 91: behind the two tied at 90
    Load("ChampionshipStandings");
    FinalHeatResultHandler& screen = OpenFinalScreen(world(), event, 62.0f);
    Frame();
    GameObject* list = Find("FinalStandings");
    EXPECT_EQ(Row(list, 1)[0], "1");
    EXPECT_EQ(Row(list, 2)[0], "1") << "tied with the one before";
    EXPECT_EQ(Row(list, 3), (std::vector<std::string>{"3", Phrase("DRIVER_PLAYER"), "01.31.00"}));
    EXPECT_EQ(Label("TimeText"), "01.02.00") << "the final heat alone";
    EXPECT_EQ(Row(list, 3 + 1)[0], "4");

    screen.OnNextButton();
    EXPECT_EQ(Row(list, 1)[2], "10 points");
    EXPECT_EQ(Row(list, 2)[2], "10 points");
    EXPECT_EQ(Row(list, 3)[2], "6 points") << "position 3's points";
    EXPECT_EQ(Row(list, 4)[2], "5 points");
    EXPECT_EQ(Row(list, 1 + drivers.size())[2], "1 point") << "the eighth, in the singular";
    EXPECT_FALSE(Find("StandingsPanel"));

    screen.OnNextButton();
    Frame();
    EXPECT_TRUE(Find("StandingsPanel"));
    EXPECT_FALSE(Find("FinalHeatResult")) << "the panel replaces the screen";
}

TEST_F(ChampionshipScreens, TheFinalScreenReportsEventWinsAtTheirCountsAndTheSeriesAtTheEnd) {
    const GameServiceIds& ids = GameServiceIds::Instance();
    struct Case {
        const char* story;
        bool signedIn;
        int earlierWins;      // event wins in an archived run before this championship
        bool lastEventWon;    // the championship's last event (every one won), else its first
        std::vector<std::string> reported;
    };
    const int courses = Championship().GetNumberOfCourses();
    const Case cases[] = {
        {"the first win", true, 0, false, {ids.achievement_won_1_championship_race}},
        {"the tenth win", true, 9, false, {ids.achievement_won_10_championship_races}},
        {"the eleventh win", true, 10, false, {}},
        {"signed out", false, 0, false, {}},
        {"every event of 1 won", true, 10 - courses, true,
         {ids.achievement_won_10_championship_races, ids.achievement_kv6_series_champion, ids.achievement_kv6_series_dominator}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        ResetServices();
        services = std::make_shared<FakeGameServices>();
        services->SetSignedIn(c.signedIn);
        GameServices::SetInstance(services);
        Analytics::SetInstance(analytics);
        if (c.earlierWins > 0) {
            auto history = std::make_shared<ChampionshipHistory>();
            history->championshipId = "1";
            for (int i = 0; i < c.earlierWins; ++i) {
                auto won = std::make_shared<ChampionshipEvent>(i + 1);
                won->isCompleted = true;
                won->qualHeat1Result = 10.0f;
                won->finalHeatResult = 10.0f;
                won->driversQualifyingResults.push_back(std::make_shared<DriverResult>("DRIVER_KV6_1", 20.0f));
                won->driversFinalResults.push_back(std::make_shared<DriverResult>("DRIVER_KV6_1", 20.0f));
                history->championshipEvents.push_back(won);
            }
            Handler().GetHistory().push_back(history);
        }
        if (c.lastEventWon) {
            while (Status().GetCurrentEventNumber() < courses) CompleteEvent(1);
        }
        const std::shared_ptr<ChampionshipEvent> event = Handler().GetCurrentEvent();
        CompleteEvent(1);
        Load("ChampionshipStandings");
        OpenFinalScreen(world(), *event, 60.0f);
        for (int i = 0; i < 5; ++i) Frame();
        std::vector<std::string> reported;
        for (const auto& [id, percent] : services->achievementReports) {
            reported.push_back(id);
            EXPECT_EQ(percent, 100.0);
        }
        EXPECT_EQ(reported, c.reported);
        if (c.lastEventWon) {
            ASSERT_EQ(services->scoreReports.size(), 1u);
            EXPECT_EQ(services->scoreReports[0].first, Championship().GetLeaderboardId());
            const float total = ChampionshipEvent::GetTotalEventsTime(Status().GetEvents());
            EXPECT_EQ(services->scoreReports[0].second, static_cast<int64_t>(total * 1000.0f)) << "whole milliseconds";
        } else {
            EXPECT_TRUE(services->scoreReports.empty()) << "the total is posted at the end only";
        }
    }
}

TEST_F(ChampionshipScreens, ThePodiumRewardIsGrantedOnceAtOnceAndItsPopupFollowsAfterEightTenthsOfASecond) {
    struct Case {
        int place;       // in every event
        bool finished;   // the last event's final has just ended
        int reward;      // diamonds granted
    };
    const ChampionshipData& championship = Championship();
    const Case cases[] = {
        {3, true, championship.GetRankRewards(3)},
        {1, true, championship.GetRankRewards(1)},
        {4, true, 0},
        {1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.place) + (c.finished ? ", finished" : ", not finished"));
        ResetServices();
        GameServices::SetInstance(services);
        Analytics::SetInstance(analytics);
        analytics->events.clear();
        if (c.finished) FinishChampionship(c.place);
        else CompleteEvent(c.place);
        const int before = DiamondHandler::Instance().GetNumberOfDiamonds();
        Load("ChampionshipStandings");
        GameObject* panel = world().Instantiate(world().Library().LoadTemplate("templates/championship/StandingsPanel"), Find("Canvas"));
        Frame();
        GameObject* standings = Find("CurrentChampionshipStandings");
        bool playerListed = false;
        for (size_t i = 0; i < standings->ChildCount(); ++i)
            if (Row(standings, i)[1] == Phrase("DRIVER_PLAYER")) {
                playerListed = true;
                EXPECT_EQ(Row(standings, i)[0], std::to_string(c.place)) << "the player's row";
            }
        EXPECT_TRUE(playerListed);
        EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), before + c.reward) << "granted at once";
        Seconds(0.7f);
        EXPECT_FALSE(Find("PopupReward")) << "not before 0.8 s";
        Seconds(0.15f);
        EXPECT_EQ(Find("PopupReward") != nullptr, c.reward > 0);
        Seconds(2.0f);
        EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), before + c.reward) << "once";
        int rewardEvents = 0;
        for (const auto& e : analytics->events)
            if (e.transactionContext == "championshipReward") {
                ++rewardEvents;
                EXPECT_EQ(e.amount, c.reward);
            }
        EXPECT_EQ(rewardEvents, c.reward > 0 ? 1 : 0);
        world().Destroy(panel);
        Frame();
    }
}

}  // namespace
}  // namespace arc
