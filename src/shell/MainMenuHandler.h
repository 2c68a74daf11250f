#pragma once
// The main menu: the hub between the title screen and the game modes.
//
// Reachable as Instance() while the menu scene ("MainMenu") is loaded. When created it finds the
// scene objects "Canvas", "AchievementsButton" and "LeaderboardButton", listens for the store
// requests of the top-bar counters (CurrencyIconController::StoreRequests) and starts the
// purchase service when the purchase handler has no store connection yet (so every menu visit
// retries until one exists).
//
// Before its first frame: signed out of the game services, the achievements and leaderboard
// buttons are shown disabled (ButtonHelper) and do nothing. Then at most one of three things
// opens, the first that applies:
//   1. the welcome tutorial, while the save record's hasNeverViewedWelcomeTutorial is set;
//   2. the daily reward popup, DAILY_REWARD_DELAY seconds later, when today's reward is not yet
//      given (the popup grants it itself);
//   3. the review question (ShouldAskForReview).
//
// Welcome tutorial: a panel with headline "WELCOME_HEADLINE", text "WELCOME_TEXT_1" and a next
// button; the next press shows "WELCOME_TEXT_2" with the assistant's portrait, the one after
// replaces the panel with the yes/no question "WELCOME_TEXT_3". Either answer clears the flag and
// saves; yes goes on to the tutorial race, no stays in the menu. tutorialStep counts the presses
// from 1. Review question: either answer sets hasDisplayedReviewQuestion and saves; yes also
// opens the store page (the setting "storePageUrl").
//
// Popup templates: each is a full-screen root with a background image and a panel as its first
// child; in the panel the headline is child 0, the text child 1, the row of buttons child 2
// (next; or yes, then no) and, in the welcome panel, the assistant image child 3. The handler
// finds them by these places. Popups are placed under "Canvas".
//
// A plus button of a counter opens the store (storeTemplate) under "Canvas" on the counter's tab.
// The back button and the back key lead to the title screen (the key closes an open popup first).
#include <string>

#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class Button;

class MainMenuHandler : public Component, public ISubscriptionListener {
public:
    static constexpr float DAILY_REWARD_DELAY = 0.6f;
    static constexpr float TUTORIAL_MUSIC_FADE = 0.5f;
    // The review question wants this many daily rewards collected, and more than REVIEW_TROPHIES
    // trophies or an archived, completed championship finished at REVIEW_CHAMPIONSHIP_POSITION
    // or better.
    static constexpr size_t REVIEW_DAILY_REWARDS = 3;
    static constexpr int REVIEW_TROPHIES = 24;
    static constexpr int REVIEW_CHAMPIONSHIP_POSITION = 3;
    // Names the open popups get, for the screens that look for them.
    static constexpr const char* WELCOME_TUTORIAL_NAME = "WelcomeTutorial";
    static constexpr const char* TUTORIAL_QUESTION_NAME = "TutorialQuestion";
    static constexpr const char* REVIEW_QUESTION_NAME = "ReviewQuestion";
    static constexpr const char* DAILY_REWARD_NAME = "DailyReward";

    Template welcomeTutorialTemplate;
    Template tutorialQuestionTemplate;
    Template reviewQuestionTemplate;
    Template dailyRewardTemplate;
    Template storeTemplate;

    // The step of the welcome tutorial: 1 when it opens, one more for every press in it.
    int tutorialStep = 0;

    static MainMenuHandler* Instance();
    // Today's reward was given (today is not later than every day in rewardGivenDates).
    static bool HasReceivedDailyReward();
    // Not asked yet, at least REVIEW_DAILY_REWARDS daily rewards, and more than REVIEW_TROPHIES
    // trophies or a completed archived championship at position REVIEW_CHAMPIONSHIP_POSITION or
    // better.
    static bool ShouldAskForReview();

    // The open welcome panel, tutorial question or review question; null when none is open.
    GameObject* OpenPopup() const { return openPopup.Get(); }

    void OnChallengeClicked();
    void OnCareerClicked();
    void OnTutorialClicked();
    void OnSettingsClicked();
    void OnAchievementsClicked();
    void OnLeaderboardsClicked();
    void OnBackButtonClicked();

    void OnNextTutorialStepPressed();
    void OnTutorialYesPressed();
    void OnTutorialNoPressed();
    void OnLeaveReviewYesPressed();
    void OnLeaveReviewNoPressed();

    // Store requests of the counters' plus buttons.
    void SubscriptionEventHappened(const std::string& eventIdentifier) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    GameObject* MakePopup(const Template& source, const char* name);
    void OpenWelcomeTutorial();
    void OpenTutorialQuestion();
    void OpenReviewQuestion();
    Sequence ShowDailyRewardLater();
    void CloseOpenPopup();
    void EndWelcomeTutorial();
    void EndReviewQuestion();
    void OpenStore(const std::string& storeEvent);
    static bool IsSignedIn();

    Handle<GameObject> canvas;
    Handle<GameObject> achievementsButton;
    Handle<GameObject> leaderboardButton;
    Handle<GameObject> openPopup;
};

}  // namespace arc
