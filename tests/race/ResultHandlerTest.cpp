#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../platform/TestWorld.h"
#include "courses/CourseHandler.h"
#include "courses/CourseStatisticHandler.h"
#include "courses/ResultHandler.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"
#include "platform/Storage.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakeGameServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"
#include "player/DiamondHandler.h"
#include "player/SaveHandler.h"
#include "presentation/AutoTranslator.h"
#include "presentation/Language.h"
#include "presentation/PopupRewardController.h"
#include "presentation/PresentationComponents.h"

namespace arc {
namespace {

// "Six" has six challenges and a leaderboard; "Plain" has three challenges and no leaderboard.
const char* CATALOGUE = R"(<?xml version="1.0"?>
<courses>
  <course>
    <name>Six 1</name><number>4</number><scenePath>palm-island</scenePath><maxTurns>9</maxTurns>
    <leaderboardId>board-six</leaderboardId>
    <challenges>
      <challenge id="S1" time="30"/><challenge id="S2" time="25"/><challenge id="S3" turns="5"/>
      <challenge id="S4" turns="3"/><challenge id="S5" flags="1"/><challenge id="S6" time="20" flags="2"/>
    </challenges>
  </course>
  <course>
    <name>Plain 2</name><number>2</number><scenePath>palm-island</scenePath><maxTurns>9</maxTurns>
    <challenges><challenge id="P1" time="30"/><challenge id="P2" turns="2"/><challenge id="P3" flags="3"/></challenges>
  </course>
</courses>)";

// The order of the two children matters: RowIcon takes child 0 and RowText takes child 1, so
// swapping them here would break both accessors.
const char* ROW_TEMPLATE = R"(<template>
  <ui name="ChallengeRow"><ui name="Icon"><Image/></ui><ui name="Description"><Text/></ui></ui>
</template>)";

// The reward popup's structure without its art.
const char* REWARD_POPUP_TEMPLATE = R"(<template>
  <ui name="PopupReward"><PopupRewardController/>
    <ui name="Panel">
      <ui name="Headline"><Text/></ui>
      <ui name="Item"><ui name="Glow"><ui name="Picture"><Image/></ui></ui><ui name="Amount"><Text/></ui></ui>
      <ui name="Description"><Text/></ui>
    </ui>
  </ui>
</template>)";

class ResultHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuietBelow(LogLevel::Error);
        char pattern[] = "/tmp/arc-result-XXXXXX";
        // mkdtemp writes the generated name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        folder = mkdtemp(pattern);
        Storage::SetPersistentDataPath(folder);
        Resources::SetFolders(ARC_SOURCE_DIR "/resources", "");
        // The templates name their components as XML tags such as Image and PopupRewardController,
        // so the types are registered before BuildPanel loads anything.
        RegisterEngineComponents();
        RegisterUiComponents();
        RegisterPresentationComponents();
        SaveHandler::Reset();
        DiamondHandler::Reset();
        Language::Reset();
        CourseHandler::InstallFrom(CATALOGUE);
        GameServices::SetInstance(services);
        Analytics::SetInstance(analytics);
        // These names are the keys BuildPanel passes to LoadTemplate, so both documents must be in
        // the library before it runs.
        t.world().Library().AddDocument("test/ChallengeRow", ROW_TEMPLATE);
        t.world().Library().AddDocument("test/RewardPopup", REWARD_POPUP_TEMPLATE);
        BuildPanel();
    }
    // Runs before the fixture's members are destroyed, so the static instances let go of the fakes
    // while the engine still exists. The log level goes back to Info for whatever test runs next.
    void TearDown() override {
        GameServices::Reset();
        Analytics::Reset();
        CourseHandler::Reset();
        SaveHandler::Reset();
        DiamondHandler::Reset();
        Debug::SetQuietBelow(LogLevel::Info);
        std::filesystem::remove_all(folder);
    }

    GameObject* Ui(const char* name, GameObject* parent, bool label = false) {
        GameObject* o = t.world().CreateObject(name, parent, true);
        if (label) o->AddComponent<Text>()->text = "template";
        return o;
    }
    void BuildPanel() {
        t.world().CreateScene("Race");
        Ui("Canvas", nullptr);
        GameObject* panel = Ui("ResultPanel", nullptr);
        GameObject* card = Ui("ResultCard", panel);
        card->AddComponent<Image>();
        Ui("ResultHeadline", card, true)->AddComponent<AutoTranslator>()->phraseId = "RESULT_HEADLINE";
        Ui("ResultReason", card, true);
        Ui("CourseNumberText", panel, true);
        Ui("CourseNameText", panel, true);
        GameObject* summary = Ui("ResultSummary", panel);
        for (const char* name : {"LapTimeText", "LapTurnsText", "LapFlagsText", "BestTimeText", "FewestTurnsText"})
            Ui(name, summary, true);
        Ui("ChallengeSummary", panel);
        Ui("RewardText", panel, true)->AddComponent<AutoTranslator>()->phraseId = "CHALLENGE_REWARD_HINT";
        GameObject* board = Ui("LeaderboardSummary", panel);
        Ui("SignInHint", board, true);
        GameObject* scores = Ui("ScorePanel", board);
        for (const char* name : {"TopTimeText", "RankText", "PlayerTimeText"}) Ui(name, scores, true);
        result = panel->AddComponent<ResultHandler>();
        result->challengeRowTemplate = t.world().Library().LoadTemplate("test/ChallengeRow");
        result->rewardPopupTemplate = t.world().Library().LoadTemplate("test/RewardPopup");
    }

    Text* Label(const char* name) { return t.world().Find(name)->GetComponent<Text>(); }
    // Looks at the whole parent chain, so a label also counts as hidden when one of its parents is
    // switched off.
    bool Shown(const char* name) { return t.world().Find(name)->ActiveInHierarchy(); }
    // A label under a running alpha pulse has dimmed after a quarter second.
    static bool Pulsing(const Graphic* g) { return g->color.a < 0.95f; }
    bool LabelPulsing(const char* name) { return Pulsing(Label(name)); }
    // The tests write to clearedChallenges through this pointer and expect the handler to see it,
    // so it must lead to the live records and not to a snapshot.
    std::shared_ptr<CourseStatistics> Records(const char* course) {
        return CourseStatisticHandler::Instance().GetStatisticsForCourse(course);
    }
    const CourseData& Course(const char* name) { return *CourseHandler::Instance().GetCourseData(name); }
    // The lap is folded into the same records that are passed in, so a second Finish on a course
    // starts from what the first one left.
    void Finish(const char* course, CourseLapStatistics lap) { result->ShowCourseResult(Course(course), lap, Records(course)); }
    // Every row comes from one template and shares its object names, so a lookup by name could not
    // tell them apart. Rows are picked by index, in the order of the course's challenges.
    Text* RowText(size_t i) { return result->ChallengeRows()[i]->Child(1)->GetComponent<Text>(); }
    Image* RowIcon(size_t i) { return result->ChallengeRows()[i]->Child(0)->GetComponent<Image>(); }
    SaveData& Data() { return SaveHandler::Instance().GetSaveData(); }

    // Declared before the fakes, so it is constructed first and destroyed last.
    test::TestEngine t;
    std::shared_ptr<FakeGameServices> services = std::make_shared<FakeGameServices>();
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    ResultHandler* result = nullptr;
    std::string folder;
};

TEST_F(ResultHandlerTest, AFirstFinishedLapIsBothRecordsAndItsNewClearsShowInGreen) {
    Finish("Six 1", CourseLapStatistics(24.5f, 4, 1));
    // Lets about a quarter second pass, so that a pulsing label has dimmed below the 0.95 alpha
    // that Pulsing tests for.
    t.Frames(15);
    EXPECT_EQ(Label("CourseNumberText")->text, "#4");
    // "Six 1" is the key for looking the course up, not the text shown, and the course number 4
    // appears in "#4" alone.
    EXPECT_EQ(Label("CourseNameText")->text, "Palm Island 1");
    EXPECT_EQ(Label("LapTimeText")->text, "24.50");
    EXPECT_EQ(Label("LapTurnsText")->text, "4");
    EXPECT_EQ(Label("LapFlagsText")->text, "1");
    EXPECT_EQ(Label("BestTimeText")->text, "24.50");
    EXPECT_EQ(Label("FewestTurnsText")->text, "4");
    for (const char* name : {"LapTimeText", "BestTimeText", "LapTurnsText", "FewestTurnsText"})
        EXPECT_TRUE(LabelPulsing(name)) << name;

    ASSERT_EQ(result->ChallengeRows().size(), 6u);
    EXPECT_EQ(RowText(0)->text, Course("Six 1").challenges[0].GetDescription());
    // With 24.5 s, 4 turns and 1 flag: 24.5 is within 30 and 25, 4 turns fit 5 but not 3, one flag
    // is enough for S5, and S6 misses both its time and its flags.
    const bool cleared[] = {true, true, true, false, true, false};  // 30 s, 25 s, 5 turns, 3 turns, 1 flag, 20 s + 2 flags
    for (size_t i = 0; i < 6; ++i) {
        if (cleared[i]) {
            // Green and red are compared one by one and alpha is left out, because a pulse may be
            // changing it.
            EXPECT_EQ(RowText(i)->color.g, 1.0f) << i;
            EXPECT_EQ(RowText(i)->color.r, 0.0f) << i;
            EXPECT_TRUE(Pulsing(RowIcon(i))) << i;
        } else {
            // An uncleared row has a fixed alpha of 0.5, which Pulsing would also accept, so the
            // whole colour is compared here instead.
            EXPECT_EQ(RowText(i)->color, Color(1, 1, 1, 0.5f)) << i;
            EXPECT_EQ(RowIcon(i)->color, Color(1, 1, 1, 0.5f)) << i;
        }
    }
    EXPECT_EQ(GetNumberOfClearedChallenges(*Records("Six 1")), 4) << "the lap is folded into the records";
}

TEST_F(ResultHandlerTest, ALapThatOnlyTiesTheBestTimeNeitherPulsesNorReplacesIt) {
    Finish("Plain 2", CourseLapStatistics(21.0f, 6, 0));
    // Same 21.0 s but 3 turns instead of 6, so the time is a tie while the turns are a record. The
    // differing turn counts also show which lap is stored as the fastest.
    result->ShowCourseResult(Course("Plain 2"), CourseLapStatistics(21.0f, 3, 0), Records("Plain 2"));
    Label("LapTimeText")->color = Color::White();
    t.Frames(15);
    EXPECT_EQ(Label("BestTimeText")->text, "21.00");
    EXPECT_EQ(Label("FewestTurnsText")->text, "3") << "fewer turns is a turn record";
    EXPECT_TRUE(LabelPulsing("LapTurnsText"));
    EXPECT_EQ(Records("Plain 2")->fastestTime.front()->turnsUsed, 6) << "the stored record stays";
}

TEST_F(ResultHandlerTest, TheFifthClearedChallengePaysFiveDiamondsOnceWithAPopupASecondLater) {
    // Four are cleared beforehand. The lap's 3 turns exactly meet S4's limit, which counts as
    // cleared, while 28.0 s misses S2's 25 and no flags were taken, so the total becomes exactly
    // five.
    Records("Six 1")->clearedChallenges = {"S1", "S2", "S3", "S5"};
    const int diamonds = DiamondHandler::Instance().GetNumberOfDiamonds();
    Finish("Six 1", CourseLapStatistics(28.0f, 3, 0));  // clears S4: five in all
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), diamonds + 5);
    EXPECT_EQ(Label("RewardText")->text, Language::Instance().GetPhrase("CHALLENGE_REWARD_WON")) << "the invitation becomes the news";
    EXPECT_EQ(Data().rewardedChallengeCourses, std::vector<std::string>{"Six 1"});
    const AnalyticsEvent* item = analytics->Last(AnalyticsEvent::Kind::ItemAcquired);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->currencyType, AnalyticsEvent::CurrencyType::Soft);
    EXPECT_EQ(item->transactionContext, "challengeReward");
    EXPECT_EQ(item->amount, 5);
    EXPECT_EQ(item->itemId, "diamond");
    // 50 frames still fall within the one-second delay, and the 15 after them carry the total of
    // 65 past it.
    t.Frames(50);
    EXPECT_EQ(t.world().Find("Canvas")->ChildCount(), 0u) << "the popup waits a second";
    t.Frames(15);
    ASSERT_EQ(t.world().Find("Canvas")->ChildCount(), 1u);
    EXPECT_EQ(Label("Amount")->text, "5");

    // Puts the count back to four so that the flag in the next lap clears S5 and reaches five
    // again. The course is already in rewardedChallengeCourses, so neither diamonds nor an
    // analytics event may follow.
    Records("Six 1")->clearedChallenges = {"S1", "S2", "S3", "S4"};  // as if S5 were still open
    Finish("Six 1", CourseLapStatistics(28.0f, 3, 1));
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), diamonds + 5) << "a course pays once";
    EXPECT_EQ(analytics->Count(AnalyticsEvent::Kind::ItemAcquired), 1);
}

TEST_F(ResultHandlerTest, GoingFromFourToSixClearedChallengesPaysNothing) {
    Records("Six 1")->clearedChallenges = {"S1", "S2", "S3", "S4"};
    const int diamonds = DiamondHandler::Instance().GetNumberOfDiamonds();
    // 19 s with 2 flags clears S5 and S6 together, so the count jumps from 4 to 6 and is never
    // exactly five, the number that pays.
    Finish("Six 1", CourseLapStatistics(19.0f, 3, 2));
    EXPECT_EQ(GetNumberOfClearedChallenges(*Records("Six 1")), 6);
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), diamonds);
    EXPECT_EQ(Label("RewardText")->text, Language::Instance().GetPhrase("CHALLENGE_REWARD_HINT"));
    EXPECT_TRUE(Data().rewardedChallengeCourses.empty());
}

TEST_F(ResultHandlerTest, SignedInTheLapGoesUpInWholeMillisecondsAndTheStandingFillsTheScorePanel) {
    services->SetSignedIn(true);
    LeaderboardScores board;
    board.scores.push_back({20010, 1, "someone", "20.01"});
    board.playerScore = LeaderboardScore{23459, 7, "fake-player", "23.45"};
    services->boards["board-six"] = board;
    Records("Six 1")->clearedChallenges = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};  // one lap short of 10
    Finish("Six 1", CourseLapStatistics(16.05f, 4, 0));  // kept as 16.0499992...
    EXPECT_FALSE(Shown("SignInHint"));
    ASSERT_EQ(services->scoreReports.size(), 1u);
    EXPECT_EQ(services->scoreReports[0], (std::pair<std::string, int64_t>{"board-six", 16050})) << "to the nearest millisecond";
    ASSERT_EQ(services->achievementReports.size(), 1u) << "the tenth trophy reports Challenge10";
    for (int i = 0; i < 3; ++i) PumpGameServiceCallbacks();
    EXPECT_EQ(Label("TopTimeText")->text, "00.20.01");
    EXPECT_EQ(Label("RankText")->text, "7.");
    EXPECT_EQ(Label("PlayerTimeText")->text, "00.23.46");
    EXPECT_EQ(Data().clearedAchievements.size(), 1u) << "a successful report is recorded";
}

TEST_F(ResultHandlerTest, SignedOutNothingGoesOutAndTheHintStaysWhereThereIsALeaderboard) {
    Finish("Six 1", CourseLapStatistics(23.0f, 4, 0));
    // The hint sits inside LeaderboardSummary, so seeing it also proves that the summary is shown.
    EXPECT_TRUE(Shown("SignInHint"));
    EXPECT_FALSE(Shown("ScorePanel"));
    EXPECT_TRUE(services->scoreReports.empty());
    EXPECT_TRUE(services->achievementReports.empty());
}

TEST_F(ResultHandlerTest, SignedInOnACourseWithoutLeaderboardAchievementsGoOutButNoScore) {
    services->SetSignedIn(true);
    // The nine clears belong to the other course, and this lap adds P1 and P2. The report shows
    // that the achievement total runs across courses.
    Records("Six 1")->clearedChallenges = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    Finish("Plain 2", CourseLapStatistics(25.0f, 2, 0));
    EXPECT_EQ(services->achievementReports.size(), 1u);
    EXPECT_TRUE(services->scoreReports.empty());
    EXPECT_FALSE(Shown("LeaderboardSummary"));
}

TEST_F(ResultHandlerTest, AFailedRaceShowsTheRecordsAndEarlierClearsWithoutSavingOrUploading) {
    Finish("Plain 2", CourseLapStatistics(25.0f, 2, 0));  // clears P1 and P2
    services->SetSignedIn(true);
    // The finished lap wrote its time here, so a marker text reveals whether the failed result
    // overwrites it.
    Label("LapTimeText")->text = "kept";
    result->ShowFailedResult(Course("Plain 2"));
    EXPECT_EQ(Label("LapTimeText")->text, "kept");
    EXPECT_EQ(Label("BestTimeText")->text, "25.00");
    EXPECT_FALSE(Shown("LeaderboardSummary"));
    // Three rows, not six: those of the earlier result are replaced, not added to.
    ASSERT_EQ(result->ChallengeRows().size(), 3u);
    EXPECT_EQ(RowText(0)->color, Color::White()) << "cleared before: the template's look";
    EXPECT_EQ(RowText(1)->color, Color::White());
    EXPECT_EQ(RowText(2)->color, Color(1, 1, 1, 0.5f));
    // Time has to pass before the next check means anything, since a pulse that had just started
    // would not have dimmed the icon yet.
    t.Frames(15);
    EXPECT_FALSE(Pulsing(RowIcon(0))) << "nothing is newly cleared";
    EXPECT_TRUE(services->scoreReports.empty());
}

TEST_F(ResultHandlerTest, AFailedRaceSignedInLoadsTheStandingWithoutUploading) {
    services->SetSignedIn(true);
    LeaderboardScores board;
    // Only a top score is set and playerScore stays empty, so the top time is filled in while the
    // rank label has nothing to show.
    board.scores.push_back({31000, 1, "someone", "31.00"});
    services->boards["board-six"] = board;
    result->ShowFailedResult(Course("Six 1"));
    for (int i = 0; i < 2; ++i) PumpGameServiceCallbacks();
    EXPECT_EQ(services->Calls(FakeGameServices::Request::LoadScores), 1);
    // One entry is enough, because the panel shows just the best time next to the player's own
    // standing.
    EXPECT_EQ(services->lastQuery.count, 1);
    EXPECT_EQ(Label("TopTimeText")->text, "00.31.00");
    EXPECT_EQ(Label("RankText")->text, "template") << "no player score: the rank keeps its text";
    EXPECT_TRUE(services->scoreReports.empty());
}

// The card says why the race ended, each ending in its own words and colours; a lap that sets a
// record says so (pulsing), and the trophy of each challenge it cleared lights up.
TEST_F(ResultHandlerTest, TheCardSaysWhyTheRaceEndedAndCelebratesRecordsAndNewTrophies) {
    using E = ResultHandler::Ending;
    const Language& language = Language::Instance();
    struct Case {
        E ending;
        const char* headline;
        const char* reason;
    };
    std::vector<Color> looks;
    for (const Case& c : {Case{E::Crashed, "RESULT_CRASHED", "RESULT_CRASHED_TEXT"},
                          Case{E::OutOfTurns, "RESULT_OUT_OF_TURNS", "RESULT_OUT_OF_TURNS_TEXT"},
                          Case{E::Quit, "RESULT_QUIT", "RESULT_QUIT_TEXT"}}) {
        result->ShowFailedResult(Course("Plain 2"), c.ending);
        EXPECT_EQ(result->ShownEnding(), c.ending);
        EXPECT_EQ(Label("ResultHeadline")->text, language.GetPhrase(c.headline));
        EXPECT_EQ(Label("ResultReason")->text, language.GetPhrase(c.reason));
        looks.push_back(Label("ResultHeadline")->color);
    }
    Finish("Plain 2", CourseLapStatistics(25.0f, 2, 0));  // the first lap: records, P1 and P2 cleared
    EXPECT_EQ(Label("ResultHeadline")->text, language.GetPhrase("RESULT_FINISHED"));
    EXPECT_EQ(Label("ResultReason")->text, language.GetPhrase("RESULT_NEW_RECORD"));
    looks.push_back(Label("ResultHeadline")->color);
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j) EXPECT_NE(looks[i], looks[j]) << "endings " << i << " and " << j;
    EXPECT_NE(RowIcon(0)->color, Color::White()) << "a trophy won in this race lights up";
    EXPECT_EQ(RowIcon(2)->color, Color(1, 1, 1, 0.5f)) << "one never won stays dim";
    t.Frames(15);
    EXPECT_TRUE(LabelPulsing("ResultReason"));

    Finish("Plain 2", CourseLapStatistics(26.0f, 3, 0));  // slower, more turns
    EXPECT_EQ(Label("ResultReason")->text, language.GetPhrase("RESULT_FINISHED_TEXT")) << "no record this time";
}

}  // namespace
}  // namespace arc
