// The main menu with its real scene: what opens on arrival and in which order, the review rule,
// the game-service buttons, the back key, the purchase service start and the store from the
// counters.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MenuFixture.h"
#include "platform/services/GameServices.h"
#include "presentation/GameSettings.h"
#include "player/save/ChampionshipHistory.h"
#include "shell/MainMenuHandler.h"

namespace arc {
namespace {

// Drives the main menu on the headless engine the way a player would: a test shapes the save
// record or the fake services, loads the scene, presses buttons or lets time pass, then checks the
// resulting popups, scenes, sounds and stored values. Record() is the live save record and has to
// be shaped before Load, because the menu chooses on arrival what to show. StoredRecord() resets
// the save handler and reads the file again, so whatever follows it in a test works on the
// reloaded record. Popup parts are found by child position, which ties the tests to the order of
// children in the popups.
class MainMenuTest : public test::MenuFixture {
protected:
    GameObject* Popup(const char* name) { return world().Find(name); }
    // The panel is the popup's first child. Its own children go by position: 0 is the headline, 1
    // the text, 2 the button row and, in the welcome tutorial, 3 the assistant. A missing popup or
    // panel gives null, which Label turns into "<no label>" and Press into a test failure.
    GameObject* PanelPart(const char* popup, size_t index) {
        GameObject* root = Popup(popup);
        GameObject* panel = root ? root->Child(0) : nullptr;
        return panel ? panel->Child(index) : nullptr;
    }
    // Index 0 is the button that goes on or says yes, index 1 the one that says no.
    GameObject* PopupButton(const char* popup, size_t index) {
        GameObject* row = PanelPart(popup, 2);
        return row ? row->Child(index) : nullptr;
    }
    // Valid only while the menu scene is loaded, since the instance is dereferenced without a null
    // check.
    MainMenuHandler& Menu() { return *MainMenuHandler::Instance(); }
};

TEST_F(MainMenuTest, ANewRecordGetsTheWelcomeTutorialFirstAndTheDailyRewardOnTheNextVisit) {
    Load("MainMenu");
    Seconds(1.0);
    ASSERT_NE(Popup(MainMenuHandler::WELCOME_TUTORIAL_NAME), nullptr);
    EXPECT_EQ(Popup(MainMenuHandler::DAILY_REWARD_NAME), nullptr) << "the welcome tutorial comes instead";
    EXPECT_EQ(Label(PanelPart("WelcomeTutorial", 0)), Phrase("WELCOME_HEADLINE"));
    EXPECT_EQ(Label(PanelPart("WelcomeTutorial", 1)), Phrase("WELCOME_TEXT_1"));
    EXPECT_FALSE(PanelPart("WelcomeTutorial", 3)->ActiveSelf()) << "no assistant on the first step";
    EXPECT_EQ(Menu().tutorialStep, 1);

    // Two presses of the same button walk through the first popup: the first changes its text in
    // place, the second closes it and brings up the separate question popup with the third text.
    Press(PopupButton("WelcomeTutorial", 0));
    EXPECT_EQ(Label(PanelPart("WelcomeTutorial", 1)), Phrase("WELCOME_TEXT_2"));
    EXPECT_TRUE(PanelPart("WelcomeTutorial", 3)->ActiveSelf());
    Press(PopupButton("WelcomeTutorial", 0));
    EXPECT_EQ(Popup(MainMenuHandler::WELCOME_TUTORIAL_NAME), nullptr);
    EXPECT_EQ(Label(PanelPart("TutorialQuestion", 1)), Phrase("WELCOME_TEXT_3"));

    // With the log emptied here, the "button-back" sound has to come from the press below and not
    // from an earlier step.
    audio.calls.clear();
    Press(PopupButton("TutorialQuestion", 1));
    EXPECT_EQ(Menu().tutorialStep, 4);
    EXPECT_EQ(Popup(MainMenuHandler::TUTORIAL_QUESTION_NAME), nullptr);
    EXPECT_EQ(audio.CallsOf(AudioCall::Kind::Play).back().clip, "button-back");
    EXPECT_EQ(CurrentScene(), "MainMenu") << "no stays in the menu";
    // This looks at the live record, so it stands before StoredRecord(), which replaces that
    // record with the one from the file.
    EXPECT_TRUE(Record().rewardGivenDates.empty()) << "no daily reward on the welcome visit";
    EXPECT_FALSE(StoredRecord().hasNeverViewedWelcomeTutorial);

    Load("MainMenu");
    Seconds(0.5);
    EXPECT_EQ(Popup(MainMenuHandler::DAILY_REWARD_NAME), nullptr) << "the popup waits 0.6 s";
    // 0.5 s and 0.2 s make 0.7 s in all, just past the delay, so the two checks enclose the moment
    // the popup opens.
    Seconds(0.2);
    EXPECT_NE(Popup(MainMenuHandler::DAILY_REWARD_NAME), nullptr);
    EXPECT_EQ(Popup(MainMenuHandler::WELCOME_TUTORIAL_NAME), nullptr);
    EXPECT_EQ(Record().rewardGivenDates, std::vector<int32_t>{DeviceClock::Today()});

    Load("MainMenu");
    Seconds(1.0);
    EXPECT_EQ(Popup(MainMenuHandler::DAILY_REWARD_NAME), nullptr) << "once a day";
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MainMenuTest, YesInTheWelcomeTutorialGoesToTheTutorialRaceForGood) {
    Load("MainMenu");
    Press(PopupButton("WelcomeTutorial", 0));
    Press(PopupButton("WelcomeTutorial", 0));
    Press(PopupButton("TutorialQuestion", 0));
    // Press has already run one frame; this further one lets the scene switch finish before the
    // current scene is read.
    Frame();
    EXPECT_EQ(CurrentScene(), "tutorial");
    EXPECT_FALSE(StoredRecord().hasNeverViewedWelcomeTutorial);
}

// Taken together the cases pin the rule down: at least 3 rewards, and either 25 trophies or a
// completed championship in 3rd place or better. The neighbours 24 trophies, 2 rewards and 4th
// place each miss by one.
TEST_F(MainMenuTest, TheReviewQuestionFollowsItsRuleOnAVisitWithNothingElseToShow) {
    struct Case {
        const char* what;
        int trophies;
        int rewards;  // daily rewards collected, today's included
        std::vector<std::pair<bool, int>> championships;  // completed, final position
        bool asked;
    };
    const Case cases[] = {
        {"25 trophies and 3 rewards", 25, 3, {}, true},
        {"24 trophies", 24, 3, {}, false},
        {"2 rewards", 25, 2, {}, false},
        {"a completed championship in 3rd place", 0, 3, {{true, 3}}, true},
        {"a completed championship in 4th place", 0, 3, {{true, 4}}, false},
        {"a championship won but not completed", 0, 3, {{false, 1}}, false},
        {"one of several championships", 0, 3, {{false, 1}, {true, 5}, {true, 2}}, true},
    };
    for (const Case& c : cases) {
        // Without the reset a championship from one case would count in the next: the completed
        // 3rd place would make the 4th place case ask too.
        SaveHandler::Reset();
        // ReturningPlayer adds today's date itself, so 3 rewards means 2 earlier dates plus today.
        // Having today's date in the list also keeps the daily reward from opening instead.
        ReturningPlayer(c.rewards - 1);
        WinTrophies(c.trophies);
        for (auto [completed, position] : c.championships) {
            auto history = std::make_shared<ChampionshipHistory>();
            history->isChampionshipCompleted = completed;
            history->totalPosition = position;
            Record().championshipHistory.push_back(history);
        }
        Load("MainMenu");
        // The question is expected right after Load's single frame, with no waiting as for the
        // daily reward.
        EXPECT_EQ(Popup(MainMenuHandler::REVIEW_QUESTION_NAME) != nullptr, c.asked) << c.what;
    }
}

TEST_F(MainMenuTest, TheReviewQuestionWaitsForAVisitWithoutTheDailyRewardAndIsAnsweredOnce) {
    ReturningPlayer(3);
    // Today's date was pushed last, so this removes exactly that one and leaves 3 earlier rewards.
    // With 30 trophies the review rule is already met, and it is the daily reward that holds the
    // question back.
    Record().rewardGivenDates.pop_back();  // today's reward not yet given
    WinTrophies(30);
    Load("MainMenu");
    Seconds(1.0);
    EXPECT_NE(Popup(MainMenuHandler::DAILY_REWARD_NAME), nullptr);
    EXPECT_EQ(Popup(MainMenuHandler::REVIEW_QUESTION_NAME), nullptr);

    Load("MainMenu");
    ASSERT_NE(Popup(MainMenuHandler::REVIEW_QUESTION_NAME), nullptr);
    EXPECT_EQ(Label(PanelPart("ReviewQuestion", 0)), Phrase("REVIEW_HEADLINE"));
    EXPECT_EQ(Label(PanelPart("ReviewQuestion", 1)), Phrase("REVIEW_TEXT"));
    Press(PopupButton("ReviewQuestion", 0));
    EXPECT_EQ(Popup(MainMenuHandler::REVIEW_QUESTION_NAME), nullptr);
    EXPECT_EQ(backend.openedUrls, std::vector<std::string>{GameSettings::StorePageUrl()});
    // The record is read back from the file here, so the next visit shows that the stored answer,
    // not one left in memory, keeps the question away.
    EXPECT_TRUE(StoredRecord().hasDisplayedReviewQuestion);

    Load("MainMenu");
    EXPECT_EQ(Popup(MainMenuHandler::REVIEW_QUESTION_NAME), nullptr);

    // Clearing the flag by hand brings the question back so that its other answer can be tried.
    // The count of 1 below is still the page opened by the yes.
    Record().hasDisplayedReviewQuestion = false;
    Load("MainMenu");
    Press(PopupButton("ReviewQuestion", 1));
    EXPECT_EQ(backend.openedUrls.size(), 1u) << "no opens nothing";
    EXPECT_TRUE(StoredRecord().hasDisplayedReviewQuestion);
}

TEST_F(MainMenuTest, TheGameServiceButtonsWorkOnlyWhenSignedIn) {
    int achievementScreens = 0;
    int leaderboardScreens = 0;
    services->SetAchievementsScreen([&] { ++achievementScreens; });
    services->SetLeaderboardsScreen([&](const std::string&) { ++leaderboardScreens; });
    ReturningPlayer(0);
    // Signed out has to come first because the counters run on through both rounds: they stay at
    // 0, then reach 2. In the other order they would already stand at 2 when 0 is expected.
    for (bool signedIn : {false, true}) {
        services->SetSignedIn(signedIn);
        Load("MainMenu");
        for (const char* name : {"AchievementsButton", "LeaderboardButton"}) {
            Button* button = world().Find(name)->GetComponent<Button>();
            EXPECT_EQ(button->interactable, signedIn) << name;
            Press(name);
        }
        // Called past the buttons' look, the operations do nothing either while signed out.
        Menu().OnAchievementsClicked();
        Menu().OnLeaderboardsClicked();
        // When signed in, each screen is opened twice, once by its button and once by the direct
        // call.
        EXPECT_EQ(achievementScreens, signedIn ? 2 : 0);
        EXPECT_EQ(leaderboardScreens, signedIn ? 2 : 0);
    }
}

TEST_F(MainMenuTest, TheBackKeyAndTheMenuButtonsLeadToTheirScreens) {
    ReturningPlayer(0);
    Load("MainMenu");
    ReleaseBackKey();
    EXPECT_EQ(CurrentScene(), "Title");

    const struct {
        const char* button;
        const char* scene;
    } cases[] = {{"BackButton", "Title"}, {"ChallengeButton", "CourseSelector"}, {"CareerButton", "Championship"},
                 {"TutorialButton", "tutorial"}};
    for (const auto& c : cases) {
        // The menu is loaded again for each button because the press before it has left the scene.
        Load("MainMenu");
        Press(c.button);
        Frame();
        // CurrentScene gives the scene loaded last, so for the tutorial it names the course scene,
        // which lies on top of the race scene.
        EXPECT_EQ(CurrentScene(), c.scene) << c.button;
    }
}

TEST_F(MainMenuTest, ThePurchaseServiceStartsOnceItConnectsAndIsRetriedUntilThen) {
    ReturningPlayer(0);
    purchases->FailInitialization(Purchases::InitFailure::PurchasingUnavailable);
    Load("MainMenu");
    Frame();
    EXPECT_EQ(purchases->initializeCalls, 1);
    EXPECT_FALSE(PurchaseHandler::Instance().IsInitialized());

    auto working = std::make_shared<FakePurchases>();
    // The new fake starts its own count at zero. One call over three visits therefore means that
    // the earlier failure did not stop a retry, and that success ended the retries.
    Purchases::SetInstance(working);
    for (int visit = 0; visit < 3; ++visit) {
        Load("MainMenu");
        Frame();
    }
    EXPECT_EQ(working->initializeCalls, 1);
    EXPECT_TRUE(PurchaseHandler::Instance().IsInitialized());
}

TEST_F(MainMenuTest, ThePlusButtonsOpenTheStoreOnTheirTab) {
    ReturningPlayer(0);
    const struct {
        const char* counter;
        const char* tab;
    } cases[] = {{"BlueTicketCounter", "TabContainerBlueTicket"},
                 {"GreenTicketCounter", "TabContainerGreenTicket"},
                 {"DiamondCounter", "TabContainerDiamond"}};
    for (const auto& c : cases) {
        Load("MainMenu");
        // The plus button shares its name across the counters, so it is looked up inside the
        // counter under test.
        Press(world().Find(c.counter)->FindInSubtree("PlusButton"));
        GameObject* store = world().Find("Canvas")->FindChild("Store");
        ASSERT_NE(store, nullptr) << c.counter;
        // All four tabs are checked, so a second tab left open fails as well. The misc tab has no
        // counter in the table and must stay hidden each time.
        for (const char* tab : {"TabContainerBlueTicket", "TabContainerGreenTicket", "TabContainerDiamond", "TabContainerMisc"})
            EXPECT_EQ(store->FindInSubtree(tab)->ActiveSelf(), std::string(tab) == c.tab) << c.counter << " " << tab;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace arc
