// The course selector scene "CourseSelector" as the game loads it, headless, with a catalogue of
// its own (six courses: four open from the start, one at 20 trophies with a leaderboard, one at
// 30 whose own picture is missing) and a player who has won 14 trophies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameSetup.h"
#include "courses/CourseHandler.h"
#include "courses/CourseInfoController.h"
#include "courses/CourseSelectorHandler.h"
#include "courses/CourseStatisticHandler.h"
#include "platform/Engine.h"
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
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/DiamondHandler.h"
#include "player/RewardedAdHandler.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "presentation/AssistantHandler.h"
#include "presentation/Language.h"

namespace arc {
namespace {

// Builds one course element by plain joining, with nothing escaped, so the arguments must already
// be valid XML text. The extra argument is inserted as whole elements after the scene path. The
// five challenges ask for 3 to 7 turns (k + 2).
std::string Course(int number, const std::string& name, const std::string& scene, int unlockAt, const std::string& extra = "") {
    std::string xml = "<course><name>" + name + "</name><number>" + std::to_string(number) + "</number><scenePath>" + scene +
                      "</scenePath>" + extra + "<maxTurns>9</maxTurns><unlockTrophyAmount>" + std::to_string(unlockAt) +
                      "</unlockTrophyAmount><challenges>";
    for (int k = 1; k <= 5; ++k) xml += "<challenge id=\"challenge-" + std::to_string(k) + "\" turns=\"" + std::to_string(k + 2) + "\"/>";
    return xml + "</challenges></course>";
}

// Six courses with five challenges make the 30 trophies that the totals are checked against. With
// 14 won, the thresholds of 20 and 30 leave courses 5 and 6 locked, 6 and 16 trophies short.
const std::string CATALOGUE = "<courses>" + Course(1, "Palm Island 1", "palm-island", 0) +
                              Course(2, "Palm Island 2", "palm-island", 0) + Course(3, "Palm Island 3", "palm-island", 0) +
                              Course(4, "Palm Island 4", "palm-island", 0) +
                              Course(5, "Palm Island 5", "palm-island", 20, "<leaderboardId>board-5</leaderboardId>") +
                              Course(6, "River Park 1", "river-park", 30, "<iconUrl>course-icons/river-park-9</iconUrl>") +
                              "</courses>";

// These ids must match the ones Course() writes. SetUp copies the first four or five of them into
// a course's record as its cleared challenges.
const char* const CLEARED[] = {"challenge-1", "challenge-2", "challenge-3", "challenge-4", "challenge-5"};

class CourseSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuietBelow(LogLevel::Error);
        folder = std::filesystem::path(::testing::TempDir()) / ("arc-selector-" + std::to_string(::getpid()));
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
        Analytics::SetInstance(std::make_shared<FakeAnalytics>());
        CourseHandler::InstallFrom(CATALOGUE);
        GameSetup::RegisterComponents();
        Time::Reset();
        Input::State() = InputState{};
        Screen::SetWindowPixelSize(540, 960);
        // 14 trophies: all of courses 1 and 2, four of course 3.
        for (int course = 1; course <= 3; ++course)
            Records("Palm Island " + std::to_string(course))->clearedChallenges.assign(CLEARED, CLEARED + (course == 3 ? 4 : 5));
        engine = std::make_unique<Engine>(backend);
        InstallUi(*engine);
        InstallGameServicePump(*engine);
    }
    void TearDown() override {
        engine.reset();
        ResetServices();
        CourseHandler::Reset();
        Resources::Clear();
        Language::Reset();
        Input::State() = InputState{};
        std::filesystem::remove_all(folder);
        PlayerPrefs::Reload();
        Debug::SetQuietBelow(LogLevel::Info);
    }
    static void ResetServices() {
        RewardedAdHandler::Reset();
        AssistantHandler::Reset();
        TicketHandler::Reset();
        DiamondHandler::Reset();
        SaveHandler::Reset();
        GameServices::Reset();
        RewardedAds::Reset();
        Analytics::Reset();
    }

    // Loads the scene and runs its first frame.
    CourseSelectorHandler& Load() {
        engine->GetWorld().LoadSceneNow("CourseSelector", false);
        // The selector is fetched after this first frame, so the scene has had a chance to start
        // its components. A missing selector throws because gtest's ASSERT macros return void and
        // cannot be used in a function that returns a reference. A test that loads again must take
        // the new reference, as the old selector belongs to the replaced scene.
        Frame();
        CourseSelectorHandler* selector = CourseSelectorHandler::Instance();
        if (!selector) throw std::runtime_error("no selector");
        return *selector;
    }
    void Frame(float dt = 1.0f / 60.0f) { engine->RunOneFrame(dt); }
    // Frames until the page animation has ended.
    void Settle() {
        // Thirty frames of 1/60 s are half a second of game time.
        for (int i = 0; i < 30; ++i) Frame();
    }
    GameObject* Find(const std::string& name) { return engine->GetWorld().Find(name); }
    std::string Label(const std::string& name) {
        GameObject* o = Find(name);
        Text* text = o ? o->GetComponent<Text>() : nullptr;
        // A missing object or Text gives a marker holding the name, so the comparison in the test
        // fails with a readable message instead of a null dereference.
        return text ? text->text : "<no label " + name + ">";
    }
    static std::shared_ptr<CourseStatistics> Records(const std::string& course) {
        // The result shares the handler's own record, so a test that writes through it changes
        // what the scene will read.
        return CourseStatisticHandler::Instance().GetStatisticsForCourse(course);
    }
    SaveData& Data() { return SaveHandler::Instance().GetSaveData(); }
    void NoTickets() {
        Data().ticketChallengeCount = 0;
        Data().ticketChallengeFreeCount = 0;
    }
    CourseInfoController& Info(CourseSelectorHandler& selector) { return *selector.Info(); }
    // A swipe on the info page: press, move, lift, one frame each.
    void Swipe(float dx) {
        // The move goes half way and the lift supplies the rest: for a dx of 101 the finger is
        // 50.5 along after the second frame and at the full 101 only when it lifts. The finger id
        // has to stay the same through the three events for them to form one gesture.
        const Vec2 from{540.0f, 700.0f};
        backend.Queue([from](InputState& s) { s.FingerDown(3, from); });
        Frame();
        backend.Queue([from, dx](InputState& s) { s.FingerMove(3, from + Vec2{dx / 2, 0}); });
        Frame();
        backend.Queue([from, dx](InputState& s) { s.FingerUp(3, from + Vec2{dx, 0}); });
        Frame();
    }

    // A finger's tap on the middle of the object, after checking that nothing lies over it.
    void Tap(GameObject* o) {
        ASSERT_NE(o, nullptr);
        Vec2 c[4];
        o->rectTransform()->WorldCorners(c);
        const Vec2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        UiSystem ui(engine->GetWorld());
        GameObject* hit = ui.Raycast(at);
        bool reached = false;
        for (GameObject* up = hit; up && !reached; up = up->Parent()) reached = up == o;
        ASSERT_TRUE(reached) << o->Name() << " is covered by " << (hit ? hit->Name() : "nothing");
        backend.Queue([at](InputState& s) { s.FingerDown(2, at); });
        Frame();
        backend.Queue([at](InputState& s) { s.FingerUp(2, at); });
        Frame();
    }
    std::string SpriteOf(const std::string& name) {
        GameObject* o = Find(name);
        Image* image = o ? o->GetComponent<Image>() : nullptr;
        return image && image->sprite ? image->sprite->name : "<no sprite>";
    }

    std::filesystem::path folder;
    // The test keeps its own pointer to the fake that GameServices also holds, so it can script
    // replies and count requests while the scene is using it.
    std::shared_ptr<FakeGameServices> services = std::make_shared<FakeGameServices>();
    std::shared_ptr<FakeRewardedAds> ads = std::make_shared<FakeRewardedAds>();
    // Declared before the engine that is built on it, so it is destroyed after the engine.
    HeadlessBackend backend;
    std::unique_ptr<Engine> engine;
};

TEST_F(CourseSelectorTest, TheListShowsEveryCourseInOrderWithTrophiesLitByCountAndLocksWithTheTrophiesMissing) {
    CourseSelectorHandler& selector = Load();
    EXPECT_EQ(Label("UnlockAmountText"), "4/6");
    EXPECT_EQ(Label("TrophiesWonAmountText"), "14/30");
    EXPECT_EQ(Find("CoinCounter")->Child(0)->Child(1)->GetComponent<Text>()->text, "500") << "the player's coins";
    GameObject* content = Find("Content");
    ASSERT_EQ(content->ChildCount(), 6u);
    EXPECT_EQ(content->Child(0)->Child(0)->GetComponent<Text>()->text, "#1");
    EXPECT_EQ(content->Child(5)->Child(1)->GetComponent<Text>()->text, "River Park 1");

    struct Case {
        const char* course;
        size_t lit;             // trophies lit (open courses)
        const char* missing;    // trophies won of those needed (locked courses, as on the info page), else null
        bool leaderboardMark;
    };
    const Case cases[] = {
        {"Palm Island 2", 5, nullptr, false},
        {"Palm Island 3", 4, nullptr, false},
        {"Palm Island 4", 0, nullptr, false},
        {"Palm Island 5", 0, "14/20", true},
        {"River Park 1", 0, "14/30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        GameObject* entry = selector.courseIconInstances.at(c.course).Get();
        ASSERT_NE(entry, nullptr);
        GameObject* trophies = entry->Child(2);
        GameObject* lock = entry->Child(3);
        EXPECT_EQ(trophies->ActiveSelf(), c.missing == nullptr);
        EXPECT_EQ(lock->ActiveSelf(), c.missing != nullptr);
        EXPECT_EQ(entry->Child(4)->ActiveSelf(), c.leaderboardMark);
        if (c.missing) {
            EXPECT_EQ(lock->Child(1)->GetComponent<Text>()->text, c.missing);
            continue;
        }
        for (size_t i = 0; i < 5; ++i) {
            GameObject* trophy = trophies->Child(i);
            const bool lit = i < c.lit;
            EXPECT_EQ(trophy->GetComponent<Image>()->color == Color(1, 1, 1, 1), lit) << "trophy " << i;
            EXPECT_EQ(trophy->GetComponent<Outline>() != nullptr, lit) << "trophy " << i;
        }
    }
    // A course whose own picture is not drawn yet shows the picture of its scene.
    const Sprite* picture = selector.courseIconInstances.at("River Park 1")->Child(5)->GetComponent<Image>()->sprite;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->name, "course-icons/river-park");
}

TEST_F(CourseSelectorTest, PagingWrapsRoundAtBothEndsAndEndsWithThePageInPlace) {
    CourseSelectorHandler& selector = Load();
    selector.OnCourseIconClicked("Palm Island 1");
    // OnSwipeLeft steps back through the list, so from the first course it wraps to the last. The
    // selection changes at once, while the info page is checked only after the animation has had
    // time to end.
    selector.OnSwipeLeft();
    EXPECT_EQ(selector.currentlySelectedCourse, "River Park 1");
    Settle();
    EXPECT_EQ(Info(selector).courseName, "River Park 1");
    EXPECT_EQ(Label("CourseNameText"), "River Park 1");
    selector.OnSwipeRight();
    EXPECT_EQ(selector.currentlySelectedCourse, "Palm Island 1");
    Settle();
    EXPECT_EQ(Info(selector).courseName, "Palm Island 1");
    const RectTransform& page = *Find("CourseInfoCanvas")->rectTransform();
    // Zero offsets on both corners mean the page lies exactly on its anchors again, with nothing
    // left over from the sliding.
    EXPECT_EQ(page.OffsetMin(), Vec2(0, 0));
    EXPECT_EQ(page.OffsetMax(), Vec2(0, 0));
}

TEST_F(CourseSelectorTest, OnlyASwipeOfMoreThan100CanvasUnitsPagesAndOnlyOnTheInfoPage) {
    CourseSelectorHandler& selector = Load();
    Swipe(-300.0f);  // the list page takes no swipes
    EXPECT_EQ(selector.currentlySelectedCourse, "");
    const struct {
        float dx;
        const char* shown;
    } cases[] = {{100.0f, "Palm Island 2"}, {-100.0f, "Palm Island 2"}, {101.0f, "Palm Island 1"}, {-101.0f, "Palm Island 3"}};
    // The limit is strict and works in both directions: 100 and -100 stay on course 2, 101 goes
    // back to course 1 and -101 goes on to course 3. Course 2 is the starting point because it has
    // a neighbour on both sides, so wrapping plays no part.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        selector.OnCourseIconClicked("Palm Island 2");
        Swipe(c.dx);
        EXPECT_EQ(selector.currentlySelectedCourse, c.shown);
        // The page animation is given time to end before the page is closed, so one case does not
        // run into the next.
        Settle();
        selector.OnCourseInfoClosed();
    }
}

TEST_F(CourseSelectorTest, WithoutBlueTicketsCourse3StartsAndCourse4OffersTicketsOrDiamonds) {
    CourseSelectorHandler& selector = Load();
    NoTickets();
    const struct {
        int diamonds;
        const char* offer;
    } cases[] = {{29, "OUT_OF_TICKETS_BUY_DIAMONDS"}, {30, "OUT_OF_TICKETS_BUY_TICKETS"}};
    // The popup's text turns on 30 diamonds: with 29 it offers diamonds, with 30 it offers
    // tickets. In both cases the race must not start, so no current course is set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diamonds);
        Data().diamondsCount = c.diamonds;
        selector.OnCourseIconClicked("Palm Island 4");
        selector.OnCourseConfirmed();
        EXPECT_FALSE(CourseHandler::Instance().currentCourse.has_value());
        GameObject* popup = Find("OutOfTicketsPopup");
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(selector.IsSwipeRegistered());
        EXPECT_EQ(popup->Child(0)->Child(2)->GetComponent<Text>()->text, Language::Instance().GetPhrase(c.offer));
        // Closing it gives the swipes back.
        popup->Child(0)->Child(3)->Child(1)->GetComponent<Button>()->Press();
        // The popup is looked for again only after a frame, which gives its removal time to take
        // effect.
        Frame();
        EXPECT_EQ(Find("OutOfTicketsPopup"), nullptr);
        EXPECT_TRUE(selector.IsSwipeRegistered());
    }
    // The ticket offer opens the store on its blue-ticket tab.
    selector.OnCourseConfirmed();
    // Palm Island 4 is still selected and the count is still 30 from the last case, so this popup
    // is the one with the ticket offer. Its first button takes the offer, and the second, used in
    // the loop, closes it.
    Find("OutOfTicketsPopup")->Child(0)->Child(3)->Child(0)->GetComponent<Button>()->Press();
    Frame();
    ASSERT_NE(Find("Store"), nullptr);
    EXPECT_TRUE(Find("TabContainerBlueTicket")->ActiveSelf());
    EXPECT_FALSE(Find("TabContainerDiamond")->ActiveSelf());

    // Courses 1 to 3 are free: the race starts (the switch loads it at the end of the frame).
    selector.OnCourseIconClicked("Palm Island 3");
    selector.OnCourseConfirmed();
    // No frame has run since the confirmation, so this sees the chosen course while the selector
    // scene is still loaded.
    EXPECT_EQ(CourseHandler::Instance().currentCourse.value_or(""), "Palm Island 3");
    EXPECT_EQ(Data().lastPlayedChallengeCourse, "Palm Island 3");
    EXPECT_EQ(Find("OutOfTicketsPopup"), nullptr);
}

TEST_F(CourseSelectorTest, ALockedCourseAt20TrophiesWith14WonCosts60Diamonds) {
    CourseSelectorHandler& selector = Load();
    selector.OnCourseIconClicked("Palm Island 5");
    CourseInfoController& info = Info(selector);
    // Progress is trophies won over the threshold. The 6 missing ones cost 60 diamonds, which is
    // ten for each.
    EXPECT_EQ(info.ProgressText()->text, "14/20");
    EXPECT_EQ(info.PriceText()->text, "60");
    EXPECT_EQ(Label("CostText"), "60");
    EXPECT_TRUE(Find("LockedImage")->ActiveSelf());
    EXPECT_FALSE(Find("RecordPanel")->ActiveSelf());
    // The course has a leaderboard id, yet its panel stays hidden while the course is locked, as
    // do the records and the race button.
    EXPECT_FALSE(Find("LeaderboardPanel")->ActiveSelf());
    EXPECT_FALSE(Find("RaceButton")->ActiveSelf());
}

// With the price at hand a question names course and price first; only its yes buys.
TEST_F(CourseSelectorTest, BuyingACourseOpenAsksNamingThePriceNeedsTheWholePriceAndCountsAtOnce) {
    const struct {
        int diamonds;
        bool answerYes;
        bool bought;
        int left;
    } cases[] = {{60, false, false, 60}, {60, true, true, 0}, {59, true, false, 59}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.diamonds) + (c.answerYes ? " yes" : " no"));
        Records("Palm Island 5")->hasPaidToUnlock = false;
        CourseSelectorHandler& selector = Load();
        Data().diamondsCount = c.diamonds;
        selector.OnCourseIconClicked("Palm Island 5");
        Find("UnlockCourseButton")->GetComponent<Button>()->Press();
        if (c.diamonds >= 60) {
            GameObject* question = selector.OpenUnlockQuestion();
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(Data().diamondsCount, c.diamonds) << "nothing is spent before the answer";
            const std::string text = question->Child(0)->Child(1)->GetComponent<Text>()->text;
            EXPECT_NE(text.find("60"), std::string::npos) << text;
            EXPECT_NE(text.find("Palm Island 5"), std::string::npos) << text;
            question->Child(0)->Child(2)->Child(c.answerYes ? 0 : 1)->GetComponent<Button>()->Press();
            Frame();
            EXPECT_EQ(selector.OpenUnlockQuestion(), nullptr);
        }
        EXPECT_EQ(Data().diamondsCount, c.left);
        EXPECT_EQ(IsUnlocked(*Records("Palm Island 5")), c.bought);
        EXPECT_EQ(Label("UnlockAmountText"), c.bought ? "5/6" : "4/6");
        EXPECT_EQ(Find("DiamondPopup") != nullptr, c.diamonds < 60);
        EXPECT_EQ(selector.IsSwipeRegistered(), c.diamonds >= 60);
        GameObject* entry = selector.courseIconInstances.at("Palm Island 5").Get();
        EXPECT_EQ(entry->Child(2)->ActiveSelf(), c.bought);
        EXPECT_EQ(entry->Child(3)->ActiveSelf(), !c.bought);
        if (c.diamonds < 60) {
            // "No" closes the popup and gives the swipes back.
            Find("DiamondPopup")->FindInSubtree("NoButton")->GetComponent<Button>()->Press();
            EXPECT_TRUE(selector.IsSwipeRegistered());
        }
    }
}

TEST_F(CourseSelectorTest, ACourseBoughtOpenFadesItsPadlockInTenStepsAndShowsEmptyRecords) {
    CourseSelectorHandler& selector = Load();
    Data().diamondsCount = 60;
    selector.OnCourseIconClicked("Palm Island 5");
    Find("UnlockCourseButton")->GetComponent<Button>()->Press();
    selector.OpenUnlockQuestion()->Child(0)->Child(2)->Child(0)->GetComponent<Button>()->Press();  // yes
    Image& padlock = *Find("LockedImage")->GetComponent<Image>();
    for (int step = 1; step <= 10; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(Find("LockedImage")->ActiveSelf());
        EXPECT_NEAR(padlock.color.a, 0.73f - 0.07f * static_cast<float>(step), 1e-4f);
        Frame(0.034f);
    }
    EXPECT_FALSE(Find("LockedImage")->ActiveSelf());
    EXPECT_NEAR(padlock.color.a, 0.73f, 1e-6f);
    EXPECT_EQ(Label("BestTimeText"), "-");
    EXPECT_EQ(Label("FewestTurnsText"), "-");
    EXPECT_TRUE(Find("RaceButton")->ActiveSelf());
}

TEST_F(CourseSelectorTest, TheStandingShowsOnlyTheSignInHintWhenSignedOutAndIsAskedForOncePerVisit) {
    // Paying stands in for the 6 missing trophies. Without it the course would be locked and its
    // leaderboard panel hidden.
    Records("Palm Island 5")->hasPaidToUnlock = true;
    CourseSelectorHandler& selector = Load();
    CourseInfoController& info = Info(selector);
    selector.OnCourseIconClicked("Palm Island 5");
    EXPECT_TRUE(Find("LeaderboardPanel")->ActiveSelf());
    EXPECT_TRUE(info.SignInHint()->ActiveSelf());
    EXPECT_FALSE(info.ScorePanel()->ActiveSelf());
    // Signed out, the page must not send a query at all.
    EXPECT_EQ(services->Calls(FakeGameServices::Request::LoadScores), 0);
    selector.OnCourseInfoClosed();

    services->SetSignedIn(true);
    LeaderboardScores& board = services->boards["board-5"];
    board.scores = {LeaderboardScore{41230, 1, "someone", "41.23"}};
    board.playerScore = LeaderboardScore{52000, 7, "fake-player", "52.00"};
    // The board already holds scores, so the placeholders seen below come from the failed reply
    // and not from an empty board. The scripted failure covers one request, and the next is
    // answered from the board.
    services->AnswerNext(FakeGameServices::Request::LoadScores, FakeReply::Failure());
    selector.OnCourseIconClicked("Palm Island 5");
    // The reply arrives with a frame, not within the click, so the texts are read after one has
    // run.
    Frame();
    EXPECT_EQ(info.TopTimeText()->text, "--.--.--");  // a failed query keeps nothing
    EXPECT_EQ(info.RankText()->text, "X.");
    selector.OnCourseInfoClosed();
    selector.OnCourseIconClicked("Palm Island 5");
    EXPECT_FALSE(info.SignInHint()->ActiveSelf());
    Frame();
    // One query is the failed one and the other its retry: a failure is not kept, so opening the
    // page again asks again.
    EXPECT_EQ(services->Calls(FakeGameServices::Request::LoadScores), 2);
    EXPECT_EQ(services->lastQuery.boardId, "board-5");
    EXPECT_EQ(services->lastQuery.startRank, 1);
    // One row from rank 1 is enough for the top time. The player's own rank and time come from the
    // board's separate playerScore.
    EXPECT_EQ(services->lastQuery.count, 1);
    // The texts are saved to be compared after paging. The times are checked only for not being
    // placeholders, so this test does not depend on how they are formatted.
    const std::string top = info.TopTimeText()->text, rank = info.RankText()->text, mine = info.PlayerTimeText()->text;
    EXPECT_NE(top, "--.--.--");
    EXPECT_EQ(rank, "7.");
    EXPECT_NE(mine, "--.--.--");

    // Paging away and back shows the kept standing at once, without asking again.
    selector.OnSwipeRight();
    Settle();
    selector.OnSwipeLeft();
    Settle();
    EXPECT_EQ(info.courseName, "Palm Island 5");
    EXPECT_EQ(info.TopTimeText()->text, top);
    EXPECT_EQ(info.RankText()->text, rank);
    EXPECT_EQ(services->Calls(FakeGameServices::Request::LoadScores), 2);
}

TEST_F(CourseSelectorTest, TheHelpOverlayTurnsFourPagesAndClosesAndOnADesktopAFifthShowsTheKeys) {
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        backend.touchSupported = touch;
        CourseSelectorHandler& selector = Load();
        selector.OnInfoButtonPressed();
        GameObject* overlay = selector.tutorialCanvasInstance.Get();
        ASSERT_NE(overlay, nullptr);
        Button* next = overlay->FindInSubtree("NextButton")->GetComponent<Button>();
        auto body = [&] { return overlay->FindInSubtree("Body")->GetComponent<Text>()->text; };
        auto button = [&] { return overlay->FindInSubtree("NextButton")->GetComponentInChildren<Text>(true)->text; };
        const Language& language = Language::Instance();
        EXPECT_EQ(overlay->FindInSubtree("Headline")->GetComponent<Text>()->text, language.GetPhrase("CHALLENGE_BUTTON"));
        struct Page {
            int step;
            const char* body;
            const char* button;
        };
        std::vector<Page> pages = {{1, "CHALLENGE_TUTORIAL_TEXT_1", "NEXT_BUTTON"},
                                   {2, "CHALLENGE_TUTORIAL_TEXT_2", "NEXT_BUTTON"},
                                   {3, "CHALLENGE_TUTORIAL_TEXT_3", "NEXT_BUTTON"},
                                   {4, "CHALLENGE_TUTORIAL_TEXT_4", touch ? "CLOSE_BUTTON" : "NEXT_BUTTON"}};
        if (!touch) pages.push_back({5, "CHALLENGE_TUTORIAL_KEYS", "CLOSE_BUTTON"});
        for (const Page& page : pages) {
            SCOPED_TRACE(page.step);
            EXPECT_EQ(selector.tutorialStep, page.step);
            EXPECT_EQ(body(), language.GetPhrase(page.body));
            EXPECT_EQ(button(), language.GetPhrase(page.button));
            next->Press();
        }
        EXPECT_EQ(selector.tutorialStep, 0);
        Frame();
        EXPECT_EQ(Find("HelpOverlay"), nullptr);
    }
    backend.touchSupported = false;
}

}  // namespace
}  // namespace arc

namespace arc {
namespace {

TEST_F(CourseSelectorTest, TheAssistantChosenInTheChooserSpeaksAtOnceAndIsKept) {
    CourseSelectorHandler& selector = Load();
    (void)selector;
    EXPECT_EQ(SpriteOf("AssistantPortrait"), "characters/female-assistant-1");
    EXPECT_EQ(Label("AssistantName"), "Stella");
    // 14 trophies and tickets: one of the six everyday tips.
    const std::string advice = Label("AssistantAdviceText");
    bool everyday = false;
    for (const char* id : {"CHALLENGE_ASSISTANT_TEXT_1", "CHALLENGE_ASSISTANT_TEXT_2", "CHALLENGE_ASSISTANT_TEXT_3",
                           "CHALLENGE_ASSISTANT_TEXT_4", "CHAMPIONSHIP_ASSISTANT_TEXT_12", "CHALLENGE_ASSISTANT_TEXT_6"})
        everyday = everyday || advice == Language::Instance().GetPhrase(id);
    EXPECT_TRUE(everyday) << advice;

    Tap(Find("AssistantPortrait"));
    GameObject* chooser = Find("AssistantChoice");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->Parent(), Find("Canvas"));
    GameObject* entries = chooser->Child(1);
    auto frameShown = [&](size_t entry) { return entries->Child(entry)->Child(2)->ActiveSelf(); };
    EXPECT_TRUE(frameShown(0));
    for (size_t i = 1; i < 6; ++i) EXPECT_FALSE(frameShown(i)) << i;

    Tap(entries->Child(3));  // Leo
    EXPECT_EQ(SpriteOf("AssistantPortrait"), "characters/male-assistant-2");
    EXPECT_EQ(Label("AssistantName"), "Leo");
    EXPECT_EQ(Data().assistantId, "ASSISTANT_MALE_2");
    EXPECT_FALSE(frameShown(0));
    EXPECT_TRUE(frameShown(3));

    Tap(chooser->FindChild("CloseButton"));
    EXPECT_EQ(Find("AssistantChoice"), nullptr);
    // Shown again on the next visit, from the save record.
    Load();
    EXPECT_EQ(SpriteOf("AssistantPortrait"), "characters/male-assistant-2");
    EXPECT_EQ(Label("AssistantName"), "Leo");
}

TEST_F(CourseSelectorTest, WithoutABlueTicketTheAssistantTalksAboutTickets) {
    NoTickets();
    Load();
    EXPECT_EQ(Label("AssistantAdviceText"), Language::Instance().GetPhrase("CHAMPIONSHIP_ASSISTANT_TEXT_13"));
}

}  // namespace
}  // namespace arc
