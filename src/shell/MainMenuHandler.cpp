#include "shell/MainMenuHandler.h"

#include <initializer_list>

#include "championship/ChampionshipHandler.h"
#include "courses/CourseStatisticHandler.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CurrencyIconController.h"
#include "player/DiamondHandler.h"
#include "player/PurchaseHandler.h"
#include "player/SaveHandler.h"
#include "player/StoreCanvasController.h"
#include "presentation/AudioHandler.h"
#include "presentation/ButtonHelper.h"
#include "presentation/GameSettings.h"
#include "presentation/Language.h"
#include "presentation/UiUtil.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
// Places of the parts inside a popup's panel (the popup's first child).
constexpr size_t HEADLINE = 0;
constexpr size_t TEXT = 1;
constexpr size_t BUTTONS = 2;
constexpr size_t ASSISTANT = 3;

// Function-local, so the slot is constructed on first use and does not depend on the order in
// which source files are initialised.
Handle<MainMenuHandler>& InstanceSlot() {
    static Handle<MainMenuHandler> instance;
    return instance;
}

AudioHandler* Audio() { return AudioHandler::Instance(); }

void CommonClick() {
    if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
}

void BackClick() {
    if (AudioHandler* audio = Audio()) audio->PlayBackButtonClick();
}

// Starts at the popup's first child and goes down one child index per entry. For example {BUTTONS,
// 0, 0} leads from the panel to the button row, its first button and that button's first child,
// the label. A null popup or a null on the way gives null, so callers test only the result.
GameObject* PanelPart(GameObject* popup, std::initializer_list<size_t> path) {
    GameObject* at = popup ? popup->Child(0) : nullptr;
    for (size_t index : path) at = at ? at->Child(index) : nullptr;
    return at;
}

// Does nothing when the part or its Text is absent, so a template without that label still opens.
void SetPhrase(GameObject* popup, size_t part, const char* phraseId) {
    GameObject* label = PanelPart(popup, {part});
    if (Text* text = label ? label->GetComponent<Text>() : nullptr) text->text = Language::Instance().GetPhrase(phraseId);
}

// The index counts within the button row: 0 is next or yes, 1 is no.
Button* PopupButton(GameObject* popup, size_t index) {
    GameObject* button = PanelPart(popup, {BUTTONS, index});
    return button ? button->GetComponent<Button>() : nullptr;
}

void SaveRecord() { SaveHandler::Instance().Save(); }
SaveData& Record() { return SaveHandler::Instance().GetSaveData(); }
}  // namespace

MainMenuHandler* MainMenuHandler::Instance() { return InstanceSlot().Get(); }

bool MainMenuHandler::HasReceivedDailyReward() { return !DailyReward::IsDueToday(); }

bool MainMenuHandler::ShouldAskForReview() {
    const SaveData& data = Record();
    if (data.hasDisplayedReviewQuestion || data.rewardGivenDates.size() < REVIEW_DAILY_REWARDS) return false;
    if (CourseStatisticHandler::Instance().GetTotalTrophiesWon() > REVIEW_TROPHIES) return true;
    for (const auto& history : ChampionshipHandler::Instance().GetHistory())
        if (history && history->isChampionshipCompleted && history->totalPosition <= REVIEW_CHAMPIONSHIP_POSITION)
            return true;
    return false;
}

bool MainMenuHandler::IsSignedIn() { return GameServices::Instance().IsSignedIn(); }

// ---------------------------------------------------------------- lifecycle

void MainMenuHandler::Awake() {
    InstanceSlot() = Handle<MainMenuHandler>(this);
    World& world = World::Current();
    canvas = Handle<GameObject>(world.Find("Canvas"));
    achievementsButton = Handle<GameObject>(world.Find("AchievementsButton"));
    leaderboardButton = Handle<GameObject>(world.Find("LeaderboardButton"));
    // Paired with the Unsubscribe in OnDestroy; without it the store requests would still refer to
    // a destroyed menu.
    CurrencyIconController::StoreRequests().Subscribe(*this);
    PurchaseHandler& purchases = PurchaseHandler::Instance();
    if (!purchases.IsInitialized()) purchases.InitializePurchaseModule();
}

void MainMenuHandler::Start() {
    // Sets the buttons' state once, when the menu starts. The two click handlers ask for the
    // sign-in again on every press.
    if (!IsSignedIn()) {
        for (GameObject* button : {achievementsButton.Get(), leaderboardButton.Get()})
            if (auto* helper = button ? button->GetComponent<ButtonHelper>() : nullptr) helper->DisableButton();
    }
    // One chain, so popups never compete at start. It is evaluated once per menu visit: a player
    // who answers no to the tutorial question gets the daily reward or review check on the next
    // visit.
    if (Record().hasNeverViewedWelcomeTutorial) {
        OpenWelcomeTutorial();
    } else if (!HasReceivedDailyReward()) {
        StartSequence("DailyReward", ShowDailyRewardLater());
    } else if (ShouldAskForReview()) {
        OpenReviewQuestion();
    }
}

void MainMenuHandler::OnDestroy() {
    CurrencyIconController::StoreRequests().Unsubscribe(*this);
    // The slot is cleared only if it still names this menu. If a new menu has already registered
    // itself in Awake, it must stay reachable.
    if (Instance() == this) InstanceSlot() = Handle<MainMenuHandler>();
}

// ---------------------------------------------------------------- the menu's buttons

void MainMenuHandler::OnChallengeClicked() {
    CommonClick();
    SceneSwitcher::Instance().SwitchToCourseSelector();
}

void MainMenuHandler::OnCareerClicked() {
    CommonClick();
    SceneSwitcher::Instance().SwitchToChampionship();
}

void MainMenuHandler::OnTutorialClicked() {
    CommonClick();
    // The fade is requested here because SwitchToTutorial passes a music fade of 0 and so leaves
    // the music alone.
    if (AudioHandler* audio = Audio()) audio->StopMusicAndFadeOut(TUTORIAL_MUSIC_FADE);
    SceneSwitcher::Instance().SwitchToTutorial();
}

void MainMenuHandler::OnSettingsClicked() {
    CommonClick();
    SceneSwitcher::Instance().SwitchToSettings();
}

void MainMenuHandler::OnAchievementsClicked() {
    // Returns before the click sound, so a press while signed out is silent.
    if (!IsSignedIn()) return;
    CommonClick();
    GameServices::Instance().ShowAchievements();
}

void MainMenuHandler::OnLeaderboardsClicked() {
    if (!IsSignedIn()) return;
    CommonClick();
    GameServices::Instance().ShowLeaderboards();
}

void MainMenuHandler::OnBackButtonClicked() {
    BackClick();
    SceneSwitcher::Instance().SwitchToTitle();
}

// ---------------------------------------------------------------- popups

GameObject* MainMenuHandler::MakePopup(const Template& source, const char* name) {
    // Callers get null for an unset template and must stop there; the log names the popup that
    // could not be made.
    if (!source) {
        Debug::LogError(std::string("MainMenuHandler: no template for ") + name);
        return nullptr;
    }
    GameObject* popup = World::Current().Instantiate(source, canvas.Get());
    // The name is more than a label: OnNextTutorialStepPressed uses it to recognise the welcome
    // panel.
    popup->SetName(name);
    UiUtil::RectTransformToFullscreen(*popup);
    return popup;
}

// May be called with nothing open. The handle is emptied right away, so OpenPopup() returns null
// from here on, whenever the object itself is removed.
void MainMenuHandler::CloseOpenPopup() {
    if (GameObject* popup = openPopup.Get()) World::Current().Destroy(popup);
    openPopup = Handle<GameObject>();
}

// Opens the panel on its first page and wires its button to OnNextTutorialStepPressed, which turns
// the pages. The popup is stored in openPopup first, since that handler works on whatever is
// stored there.
void MainMenuHandler::OpenWelcomeTutorial() {
    GameObject* popup = MakePopup(welcomeTutorialTemplate, WELCOME_TUTORIAL_NAME);
    if (!popup) return;
    openPopup = Handle<GameObject>(popup);
    if (auto* background = popup->GetComponent<Image>()) background->SetEnabled(true);
    tutorialStep = 1;
    SetPhrase(popup, HEADLINE, "WELCOME_HEADLINE");
    // The step is 1 here, which makes the phrase id "WELCOME_TEXT_1".
    SetPhrase(popup, TEXT, ("WELCOME_TEXT_" + std::to_string(tutorialStep)).c_str());
    if (GameObject* label = PanelPart(popup, {BUTTONS, 0, 0}))
        if (Text* text = label->GetComponent<Text>()) text->text = Language::Instance().GetPhrase("NEXT_BUTTON");
    // The portrait belongs to the second page, where OnNextTutorialStepPressed switches it on.
    if (GameObject* assistant = PanelPart(popup, {ASSISTANT})) assistant->SetActive(false);
    if (Button* next = PopupButton(popup, 0)) next->onClick.AddListener(*popup, [this] { OnNextTutorialStepPressed(); });
}

void MainMenuHandler::OnNextTutorialStepPressed() {
    GameObject* popup = openPopup.Get();
    // Presses count only while the welcome panel is the open popup; with the question already in
    // its place, a further press changes nothing.
    if (!popup || popup->Name() != WELCOME_TUTORIAL_NAME) return;
    // Not named in the menu's behaviour, but a silent button reads as a broken one.
    CommonClick();
    // The step advances at the end of the method: the first press finds 1, shows page two and
    // leaves 2; the second finds 2, opens the question and leaves 3. The answer then makes it 4.
    if (tutorialStep == 1) {
        SetPhrase(popup, TEXT, "WELCOME_TEXT_2");
        if (GameObject* assistant = PanelPart(popup, {ASSISTANT})) assistant->SetActive(true);
    } else {
        // Close first, then open. OpenTutorialQuestion stores its own popup in openPopup, so the
        // other order would destroy the new question and leave the old panel standing.
        CloseOpenPopup();
        OpenTutorialQuestion();
    }
    ++tutorialStep;
}

// Replaces the welcome panel and waits for yes or no. The welcome flag in the record is still set
// at this point, so leaving the menu without an answer brings the tutorial back on the next visit.
void MainMenuHandler::OpenTutorialQuestion() {
    GameObject* popup = MakePopup(tutorialQuestionTemplate, TUTORIAL_QUESTION_NAME);
    if (!popup) return;
    openPopup = Handle<GameObject>(popup);
    if (auto* background = popup->GetComponent<Image>()) background->SetEnabled(true);
    SetPhrase(popup, HEADLINE, "WELCOME_HEADLINE");
    SetPhrase(popup, TEXT, "WELCOME_TEXT_3");
    if (Button* yes = PopupButton(popup, 0)) yes->onClick.AddListener(*popup, [this] { OnTutorialYesPressed(); });
    if (Button* no = PopupButton(popup, 1)) no->onClick.AddListener(*popup, [this] { OnTutorialNoPressed(); });
}

// Shared by both answers. Clearing the flag has to be followed by the save, or the tutorial would
// open again after a restart of the game.
void MainMenuHandler::EndWelcomeTutorial() {
    ++tutorialStep;
    CloseOpenPopup();
    Record().hasNeverViewedWelcomeTutorial = false;
    SaveRecord();
}

void MainMenuHandler::OnTutorialYesPressed() {
    // The record is saved before the switch to the tutorial race begins. The click sound comes
    // from OnTutorialClicked, so none is played here.
    EndWelcomeTutorial();
    OnTutorialClicked();
}

void MainMenuHandler::OnTutorialNoPressed() {
    BackClick();
    EndWelcomeTutorial();
}

// Waits, then creates the popup without storing it in openPopup. OpenPopup() therefore does not
// report it and CloseOpenPopup does not remove it.
Sequence MainMenuHandler::ShowDailyRewardLater() {
    co_await WaitSeconds(DAILY_REWARD_DELAY);
    MakePopup(dailyRewardTemplate, DAILY_REWARD_NAME);
}

// Both buttons end in EndReviewQuestion, which marks the question as asked; yes also goes on to
// the store page.
void MainMenuHandler::OpenReviewQuestion() {
    GameObject* popup = MakePopup(reviewQuestionTemplate, REVIEW_QUESTION_NAME);
    if (!popup) return;
    openPopup = Handle<GameObject>(popup);
    SetPhrase(popup, HEADLINE, "REVIEW_HEADLINE");
    SetPhrase(popup, TEXT, "REVIEW_TEXT");
    if (Button* yes = PopupButton(popup, 0)) yes->onClick.AddListener(*popup, [this] { OnLeaveReviewYesPressed(); });
    if (Button* no = PopupButton(popup, 1)) no->onClick.AddListener(*popup, [this] { OnLeaveReviewNoPressed(); });
}

// The flag is set for yes and no alike, and ShouldAskForReview tests it first, so an answered
// question does not come back.
void MainMenuHandler::EndReviewQuestion() {
    CommonClick();
    CloseOpenPopup();
    Record().hasDisplayedReviewQuestion = true;
    SaveRecord();
}

void MainMenuHandler::OnLeaveReviewYesPressed() {
    // Saved before the store page opens, so the answer is already kept when the player leaves the
    // game for it.
    EndReviewQuestion();
    Device::OpenUrl(GameSettings::StorePageUrl());
}

void MainMenuHandler::OnLeaveReviewNoPressed() { EndReviewQuestion(); }

// ---------------------------------------------------------------- the store

void MainMenuHandler::SubscriptionEventHappened(const std::string& eventIdentifier) {
    // Only these three identifiers open the store; other events on the same channel are ignored
    // here.
    if (eventIdentifier == SubscriptionService::EVENT_OPEN_STORE_BLUE_TICKET ||
        eventIdentifier == SubscriptionService::EVENT_OPEN_STORE_GREEN_TICKET ||
        eventIdentifier == SubscriptionService::EVENT_OPEN_STORE_DIAMOND)
        OpenStore(eventIdentifier);
}

// Creates a new store under the canvas and picks its tab from the event: blue ticket gives the
// trophy ticket tab, green ticket the grand prix tab. The last branch takes everything else, which
// from SubscriptionEventHappened can only be the diamond event.
void MainMenuHandler::OpenStore(const std::string& storeEvent) {
    if (!storeTemplate) {
        Debug::LogError("MainMenuHandler: no store template");
        return;
    }
    GameObject* store = World::Current().Instantiate(storeTemplate, canvas.Get());
    auto* controller = store ? store->GetComponent<StoreCanvasController>() : nullptr;
    if (!controller) return;
    if (storeEvent == SubscriptionService::EVENT_OPEN_STORE_BLUE_TICKET)
        controller->OpenTrophyTicketTab();
    else if (storeEvent == SubscriptionService::EVENT_OPEN_STORE_GREEN_TICKET)
        controller->OpenGrandPrixTicketTab();
    else
        controller->OpenDiamondTab();
}

}  // namespace arc
