// The game's own achievements and leaderboard screens, opened through the game services and
// filled from the game's identifier table and phrase files.
#include <gtest/gtest.h>

#include <memory>

#include "CountersFixture.h"
#include "courses/GameServiceIds.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/services/FakeGameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/AchievementsScreen.h"
#include "player/LeaderboardScreen.h"
#include "player/ServiceScreens.h"
#include "presentation/Language.h"
#include "presentation/UtilHelper.h"

namespace arc {
namespace {

// The fixture shares ownership of the fake with GameServices, so a test can set up sign-in, scores
// and answers after the screens are installed and still read the recorded calls afterwards.
class ServiceScreensTest : public test::CountersTest {
protected:
    // The base goes first because it builds the engine and the canvas the screens open under. The
    // identifier table is reset before Install reads it, so nothing carries over from an earlier
    // test.
    void SetUp() override {
        CountersTest::SetUp();
        GameServiceIds::Reset();
        GameServices::SetInstance(services);
        ServiceScreens::Install(*services, ServiceScreens::IdsOf<GameServiceIds>());
    }
    // Undone in reverse: the services and the identifier table go before the base takes down the
    // engine.
    void TearDown() override {
        GameServices::Reset();
        GameServiceIds::Reset();
        CountersTest::TearDown();
    }
    static const GameServiceIds& Ids() { return GameServiceIds::Instance(); }
    // Null while the screen is not open, which the tests also use to see that it has closed.
    GameObject* Screen(const char* name) { return canvas->FindChild(name); }
    // Compares sprite pointers, which works because Resources hands out the same sprite for the
    // same name. Anything other than the unlocked icon counts as "locked".
    static std::string SpriteOf(GameObject& row) {
        const Sprite* sprite = row.FindInSubtree("Icon")->GetComponent<Image>()->sprite;
        return sprite == Resources::GetSprite(AchievementsScreen::UNLOCKED_ICON) ? "unlocked" : "locked";
    }
    // Call it before opening a screen, so that the screen is filled with Swedish phrases. The
    // setting takes effect when LoadLanguage reads it.
    void UseSwedish() {
        PlayerPrefs::SetString(Language::PREF_LANGUAGE, Language::LANG_SWEDISH);
        Language::Instance().LoadLanguage();
    }

    std::shared_ptr<FakeGameServices> services = std::make_shared<FakeGameServices>();
};

TEST_F(ServiceScreensTest, AchievementsScreenListsEveryAchievementLockedOrUnlockedWithItsTexts) {
    services->SetSignedIn(true);
    // The services know an achievement by its identifier value, while the rows further down are
    // looked up by the setting's name. The test thus also covers the mapping between the two.
    services->unlocked = {Ids().achievement_complete_10_challenges, Ids().achievement_kv6_series_champion};
    GameServices::Instance().ShowAchievements();
    Frame();
    GameObject* screen = Screen("AchievementsScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetComponent<AchievementsScreen>()->RowCount(), 15);
    EXPECT_EQ(Label(*screen, "Count"), "2 of 15 unlocked");
    // The hint is for signed-out players only.
    EXPECT_FALSE(screen->FindInSubtree("Hint")->ActiveSelf());

    // Two unlocked rows and two locked ones, enough to show that the state follows the identifier
    // and not the row's position.
    const struct {
        const char* setting;
        const char* state;
        const char* name;
        const char* description;
    } rows[] = {
        {"achievement_complete_10_challenges", "unlocked", "Challenger", "Clear 10 challenges."},
        {"achievement_complete_50_challenges", "locked", "Trophy Hunter", "Clear 50 challenges."},
        {"achievement_kv6_series_champion", "unlocked", "KV6 Champion", "Win the KV6 series championship."},
        {"achievement_kv8_series_dominator", "locked", "KV8 Dominator", "Win every race of the KV8 series championship."},
    };
    for (const auto& r : rows) {
        GameObject* row = screen->FindInSubtree(r.setting);
        ASSERT_NE(row, nullptr) << r.setting;
        EXPECT_TRUE(row->ActiveSelf()) << r.setting;
        EXPECT_EQ(SpriteOf(*row), r.state) << r.setting;
        EXPECT_EQ(Label(*row, "Name"), r.name) << r.setting;
        EXPECT_EQ(Label(*row, "Description"), r.description) << r.setting;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ServiceScreensTest, EveryAchievementAndBoardHasItsTextsInBothLanguages) {
    // English is checked first because the language stays Swedish once it has been switched.
    for (bool swedish : {false, true}) {
        if (swedish) UseSwedish();
        for (const NamedServiceId& setting : ServiceScreens::Ids()) {
            const std::string key = ServiceScreens::PhraseKeyOf(setting.name);
            EXPECT_NE(Language::Instance().GetPhrase(key), "???") << key << (swedish ? " sv" : " en");
            // True only when the name begins with the prefix. Achievements need a second phrase,
            // the description, under the same key plus "_TEXT"; a board has just its title.
            if (setting.name.rfind("achievement_", 0) == 0) {
                EXPECT_NE(Language::Instance().GetPhrase(key + "_TEXT"), "???") << key << (swedish ? " sv" : " en");
            }
        }
    }
}

TEST_F(ServiceScreensTest, SignedOutPlayerSeesEveryAchievementLockedAndTheSignInHint) {
    // Unlocked at the service on purpose: while signed out the screen must still count 0 and show
    // this row locked.
    services->unlocked = {Ids().achievement_complete_10_challenges};
    UseSwedish();
    GameServices::Instance().ShowAchievements();
    Frame();
    GameObject* screen = Screen("AchievementsScreen");
    EXPECT_EQ(Label(*screen, "Count"), "0 av 15 upplåsta");
    EXPECT_TRUE(screen->FindInSubtree("Hint")->ActiveSelf());
    EXPECT_EQ(SpriteOf(*screen->FindInSubtree("achievement_complete_10_challenges")), "locked");
    EXPECT_EQ(Label(*screen->FindInSubtree("achievement_complete_10_challenges"), "Name"), "Utmanaren");
}

TEST_F(ServiceScreensTest, OneLeaderboardShowsTheBestEntryAndThePlayersOwnWithRankAndTime) {
    services->SetSignedIn(true);
    const std::string board = Ids().leaderboard_challenge_course_5;
    LeaderboardScores& scores = services->boards[board];
    scores.scores = {{83456, 1, "ace-driver", "1:23.46"}};
    scores.playerScore = LeaderboardScore{90120, 7, services->playerId, "1:30.12"};
    GameServices::Instance().ShowLeaderboards(board);
    Frame();
    GameObject* screen = Screen("LeaderboardScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetComponent<LeaderboardScreen>()->RowCount(), 1);
    EXPECT_EQ(services->lastQuery.boardId, board);
    EXPECT_EQ(services->lastQuery.startRank, 1);
    EXPECT_EQ(services->lastQuery.count, 1);
    PumpGameServiceCallbacks();  // the answer
    GameObject* row = screen->FindInSubtree(board);
    EXPECT_EQ(Label(*row, "Title"), "Course 5");
    EXPECT_EQ(Label(*row, "TopRank"), "1.");
    EXPECT_EQ(Label(*row, "TopName"), "ace-driver");
    EXPECT_EQ(Label(*row, "TopTime"), UtilHelper::LeaderboardValueToRaceTime(83456));
    EXPECT_EQ(Label(*row, "PlayerRank"), "7.");
    EXPECT_EQ(Label(*row, "PlayerName"), "You");
    EXPECT_EQ(Label(*row, "PlayerTime"), UtilHelper::LeaderboardValueToRaceTime(90120));
    EXPECT_EQ(Label(*screen, "Headline"), "Leaderboard");

    // With the courses' titler (the game installs it at start-up) the row is titled with the course.
    LeaderboardScreen::SetBoardTitler([board](const std::string& id) { return id == board ? std::string("#5 Palm Island 5") : std::string(); });
    screen->GetComponent<LeaderboardScreen>()->OnBackButtonPressed();
    Frame();
    GameServices::Instance().ShowLeaderboards(board);
    Frame();
    GameObject* titled = Screen("LeaderboardScreen");
    ASSERT_NE(titled, nullptr);
    EXPECT_EQ(Label(*titled->FindInSubtree(board), "Title"), "#5 Palm Island 5");
    LeaderboardScreen::SetBoardTitler(nullptr);
}

TEST_F(ServiceScreensTest, AllLeaderboardsListEveryBoardAndSayWhenOneHasNoTimesOrFailedToLoad) {
    services->SetSignedIn(true);
    // Fails just the next request, which is the one for the first board, course 5. The other nine
    // get the normal answer with no scores in it, so a failed board and an empty one can be
    // compared on the same screen.
    services->AnswerNext(FakeGameServices::Request::LoadScores, FakeReply::Failure());
    GameServices::Instance().ShowLeaderboards();
    Frame();
    PumpGameServiceCallbacks();
    GameObject* screen = Screen("LeaderboardScreen");
    EXPECT_EQ(screen->GetComponent<LeaderboardScreen>()->RowCount(), 10);
    // One request per board, all answered by the single pump above.
    EXPECT_EQ(services->Calls(FakeGameServices::Request::LoadScores), 10);
    EXPECT_EQ(Label(*screen, "Headline"), "Leaderboards");
    EXPECT_EQ(Label(*screen->FindInSubtree(Ids().leaderboard_challenge_course_5), "TopName"), "Could not load the times");
    GameObject* kv8 = screen->FindInSubtree(Ids().leaderboard_kv8_series_championship);
    EXPECT_EQ(Label(*kv8, "Title"), "KV8 series championship");
    EXPECT_EQ(Label(*kv8, "TopName"), "No times yet");
    EXPECT_EQ(Label(*kv8, "PlayerTime"), "-");
}

TEST_F(ServiceScreensTest, AnswersAfterTheScreenClosedAreDroppedAndSignedOutAsksNothing) {
    services->SetSignedIn(true);
    // Applies to all ten requests, unlike AnswerNext, and holds each answer back for three pumps,
    // so that the screen can close while they are still on their way.
    services->Answer(FakeGameServices::Request::LoadScores, FakeReply::Success().After(3));
    GameServices::Instance().ShowLeaderboards();
    Frame();
    Screen("LeaderboardScreen")->FindInSubtree("BackButton")->GetComponent<Button>()->Press();
    Frame();
    // Four pumps go past the delay of three, so every answer arrives with no screen left to fill.
    // None of them may raise an error or bring the screen back.
    for (int i = 0; i < 4; ++i) PumpGameServiceCallbacks();
    EXPECT_EQ(Screen("LeaderboardScreen"), nullptr);

    services->SetSignedIn(false);
    GameServices::Instance().ShowLeaderboards();
    Frame();
    // Still the ten requests of the first opening: the signed-out one added none and shows the
    // sign-in hint instead.
    EXPECT_EQ(services->Calls(FakeGameServices::Request::LoadScores), 10);
    EXPECT_TRUE(Screen("LeaderboardScreen")->FindInSubtree("Hint")->ActiveSelf());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace arc
