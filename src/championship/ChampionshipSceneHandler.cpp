#include "championship/ChampionshipSceneHandler.h"

#include <cmath>

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipDetailsController.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipRaceDetailsController.h"
#include "championship/ChampionshipRows.h"
#include "platform/BackKey.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CurrencyIconController.h"
#include "player/StoreCanvasController.h"
#include "player/TicketHandler.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/AssistantHandler.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/PulsingSize.h"
#include "presentation/UiUtil.h"
#include "presentation/UtilHelper.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
Handle<ChampionshipSceneHandler> instance;

using State = ChampionshipStatus::ChampionshipState;

void Click() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
}

std::string Phrase(const std::string& key) { return Language::Instance().GetPhrase(key); }

Text* TextOf(GameObject* object) { return object ? object->GetComponent<Text>() : nullptr; }
GameObject* Find(const char* name) { return World::Current().Find(name); }
void Show(const Handle<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

ChampionshipSceneHandler* ChampionshipSceneHandler::Instance() { return instance.Get(); }

// --- set-up -----------------------------------------------------------------------------------

void ChampionshipSceneHandler::Awake() {
    BackKey::Register(*this, [this] { OnBackKey(); });
    instance = this;
    tutorialCanvasInstance = nullptr;
    tutorialStep = 0;
    canvas = Find("Canvas");
    courseImage = Find("CourseImage");
    raceActionButton = Find("RaceActionButton");
    leftPanel = Find("LeftPanel");
    rightPanel = Find("RightPanel");
    nextRaceButtonPanel = Find("NextRaceButtonPanel");
    championshipFinishedText = Find("ChampionshipFinishedText");
    newChampionshipButton = Find("NewChampionshipButton");
    courseNameText = TextOf(Find("CourseText"));
    courseLapsText = TextOf(Find("LapsText"));
    championshipNameText = TextOf(Find("ChampionshipText"));
    qualPosText = TextOf(Find("QualificationPositionText"));
    assistantText = TextOf(Find("AssistantText"));
    standingsText = TextOf(Find("StandingsText"));
    championshipTotalTimeText = TextOf(Find("ChampionshipTotalTimeText"));
    championshipDifferenceTimeText = TextOf(Find("ChampionshipDifferenceTimeText"));
    CurrencyIconController::StoreRequests().Subscribe(storeRequests);
}

void ChampionshipSceneHandler::Start() {
    sceneCanvasChildren = canvas ? canvas->ChildCount() : 0;
    PopulateNextRaceInfo();
    PopulateStatusInfo();
    ChampionshipRows::SetText(assistantText.Get(), AssistantHandler::Instance().GetChampionshipText());
}

// The back key (when nothing registered above the hub takes it) closes the topmost of the
// hub's own panels and help, waits while a popup or the store is open, and otherwise leaves for
// the main menu.
void ChampionshipSceneHandler::OnBackKey() {
    GameObject* root = canvas.Get();
    if (!root || root->ChildCount() <= sceneCanvasChildren) {
        OnBackButtonPressed();
        return;
    }
    GameObject* top = root->Child(root->ChildCount() - 1);
    if (auto* details = top->GetComponent<ChampionshipRaceDetailsController>()) {
        details->OnBackButtonPressed();
    } else if (auto* info = top->GetComponent<ChampionshipDetailsController>()) {
        info->OnBackButtonClicked();
    } else if (top == tutorialCanvasInstance.Get()) {
        if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
        World::Current().Destroy(top);
        tutorialCanvasInstance = nullptr;
        tutorialStep = 0;
    }
}

void ChampionshipSceneHandler::OnDestroy() {
    CurrencyIconController::StoreRequests().Unsubscribe(storeRequests);
    if (instance.Get() == this) instance = nullptr;
}

void ChampionshipSceneHandler::PopulateNextRaceInfo() {
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const ChampionshipStatus& status = handler.GetCurrentStatus();
    if (status.GetState() == State::ChampionshipFinished) {
        Show(leftPanel, false);
        Show(rightPanel, false);
        Show(nextRaceButtonPanel, false);
        // No next race: the card's heading goes with it.
        if (GameObject* heading = Find("NextRaceHeadline")) heading->SetActive(false);
        Show(championshipFinishedText, true);
        if (GameObject* button = newChampionshipButton.Get()) {
            if (Image* image = button->GetComponent<Image>(); image && Resources::HasSprite("glossy-button-green-small"))
                image->sprite = Resources::GetSprite("glossy-button-green-small");
            PulsingSize* pulse = button->GetComponent<PulsingSize>();
            if (!pulse) pulse = button->AddComponent<PulsingSize>();
            pulse->StartPulse(1.0f, 1.0f, 1.12f, 0.16f);
        }
        return;
    }
    Show(championshipFinishedText, false);
    const auto championship = handler.GetCurrentChampionshipData();
    const ChampionshipCourseData* course = handler.GetCurrentChampionshipCourseData();
    const auto event = handler.GetCurrentEvent();
    if (!championship || !course || !event) return;
    if (Image* picture = courseImage ? courseImage->GetComponent<Image>() : nullptr; picture && Resources::HasSprite(course->iconUrl))
        picture->sprite = Resources::GetSprite(course->iconUrl);
    ChampionshipRows::SetText(courseNameText.Get(), course->GetTranslatedName());
    ChampionshipRows::SetText(courseLapsText.Get(), Phrase("LAPS_COLON") + " " + std::to_string(championship->GetNumberOfLapsFinal()));
    ChampionshipRows::SetText(championshipNameText.Get(), championship->GetTranslatedChampionshipName());
    const std::string position =
        event->GetBestQualifyingTime() < 0.0f ? " -" : " " + std::to_string(event->GetQualifyingPosition());
    ChampionshipRows::SetText(qualPosText.Get(), Phrase("YOUR_QUAL_POSITION") + position);
    if (GameObject* button = raceActionButton.Get())
        ChampionshipRows::SetText(button->GetComponentInChildren<Text>(true), status.GetHeatTypeString());
}

void ChampionshipSceneHandler::PopulateStatusInfo() {
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const ChampionshipStatus& status = handler.GetCurrentStatus();
    const auto championship = handler.GetCurrentChampionshipData();
    if (!championship) return;
    const int eventNumber = status.GetCurrentEventNumber();
    const std::string position = eventNumber > 1 ? std::to_string(status.GetTotalStandingsPosition(*championship)) : "-";
    ChampionshipRows::SetText(standingsText.Get(), Language::Instance().GetPhrase("CURRENT_STANDINGS_TEXT", position));
    if (eventNumber == 1) return;
    const int completed = status.GetState() == State::ChampionshipFinished ? eventNumber : eventNumber - 1;
    const float total = ChampionshipEvent::GetTotalEventsTime(status.GetEvents(), completed);
    ChampionshipRows::SetText(championshipTotalTimeText.Get(), UtilHelper::FloatToRaceTime(total));
    const float earlier = handler.GetBestArchivedTimeUntilEventInChampionship(championship->GetId(), completed);
    Text* difference = championshipDifferenceTimeText.Get();
    if (earlier <= 0.0f || !difference) {
        // Nothing to compare with: the total stands alone in the middle of the card, not beside
        // an empty difference.
        if (Text* totalText = championshipTotalTimeText.Get()) {
            totalText->alignment = TextAnchor::MiddleCenter;
            if (RectTransform* rect = totalText->gameObject().rectTransform()) {
                // Offsets do not depend on the anchors: the same margin on both sides.
                rect->anchorMax.x = 1.0f;
                rect->SetOffsetMax({-rect->OffsetMin().x, rect->OffsetMax().y});
            }
        }
        return;
    }
    const bool ahead = total <= earlier;
    difference->text = std::string(ahead ? "(-" : "(+") + UtilHelper::FloatToRaceTime(std::fabs(total - earlier)) + ")";
    Color::Parse(ahead ? GREEN_COLOUR_HEX : RED_COLOUR_HEX, difference->color);
}

// --- starting a heat --------------------------------------------------------------------------

void ChampionshipSceneHandler::OnRaceActionButtonPressed() {
    Click();
    if (ChampionshipHandler::Instance().GetCurrentStatus().IsQualifyingHeat())
        OpenQualHeatConfirm();
    else
        OpenFinalHeatConfirm();
}

void ChampionshipSceneHandler::OpenQualHeatConfirm() {
    const auto championship = ChampionshipHandler::Instance().GetCurrentChampionshipData();
    if (championship) StartHeatIfTickets(championship->GetNumberOfLapsQual(), true);
}

void ChampionshipSceneHandler::OpenFinalHeatConfirm() {
    const auto championship = ChampionshipHandler::Instance().GetCurrentChampionshipData();
    if (championship) StartHeatIfTickets(championship->GetNumberOfLapsFinal(), false);
}

// As many green tickets in hand as the heat has laps, although the heat uses one.
void ChampionshipSceneHandler::StartHeatIfTickets(int lapsOfHeat, bool isQualifyingHeat) {
    if (leaving) return;
    if (TicketHandler::Instance().GetNumberOfCareerTickets() < lapsOfHeat) {
        OpenOutOfTicketsPopup();
        return;
    }
    StartRace(lapsOfHeat, isQualifyingHeat);
}

void ChampionshipSceneHandler::StartRace(int /*ticketCost*/, bool isQualifyingHeat) {
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    ChampionshipStatus& status = handler.GetCurrentStatus();
    // A finished championship has no heat left: only a new one (the selection) goes on.
    if (status.GetState() == State::ChampionshipFinished) return;
    const ChampionshipCourseData* course = handler.GetCurrentChampionshipCourseData();
    if (!course) return;
    if (!isQualifyingHeat) status.StartFinalHeat();
    Leave(SceneSwitcher::Instance().SwitchToChampionshipCourse(course->scenePath));
}

void ChampionshipSceneHandler::OpenOutOfTicketsPopup() { outOfTickets.OpenOutOfTicketsPopup(); }

// --- the other buttons ------------------------------------------------------------------------

GameObject* ChampionshipSceneHandler::OpenFullScreen(const Template& source) {
    if (!source || !canvas) return nullptr;
    GameObject* panel = World::Current().Instantiate(source, canvas.Get());
    UiUtil::RectTransformToFullscreen(*panel);
    return panel;
}

void ChampionshipSceneHandler::OnRaceMenuButtonPressed() {
    Click();
    OpenFullScreen(raceDetailsCanvasTemplate);
}

void ChampionshipSceneHandler::OnChampionshipDetailsButtonPressed() {
    Click();
    GameObject* panel = OpenFullScreen(championshipDetailsCanvasTemplate);
    auto* details = panel ? panel->GetComponent<ChampionshipDetailsController>() : nullptr;
    if (details) details->PopulateChampionshipDetails(ChampionshipHandler::Instance().GetCurrentStatus().GetCurrentChampionshipId());
}

void ChampionshipSceneHandler::OnNewChampionshipButtonPressed() {
    if (leaving) return;
    Click();
    Leave(SceneSwitcher::Instance().SwitchToChampionshipSelection());
}

void ChampionshipSceneHandler::OnStandingsButtonPressed() {
    if (leaving) return;
    Click();
    Leave(SceneSwitcher::Instance().SwitchToChampionshipStandings());
}

void ChampionshipSceneHandler::OnBackButtonPressed() {
    if (leaving) return;
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    Leave(SceneSwitcher::Instance().SwitchToMainMenu());
}

// One scene change per hub: the buttons pressed before the next scene loads do nothing.
bool ChampionshipSceneHandler::Leave(bool switched) {
    leaving = leaving || switched;
    return switched;
}

void ChampionshipSceneHandler::OpenStore(const char* tab) {
    GameObject* store = canvas && storeTemplate ? World::Current().Instantiate(storeTemplate, canvas.Get()) : nullptr;
    auto* controller = store ? store->GetComponent<StoreCanvasController>() : nullptr;
    if (!controller) return;
    const std::string which = tab;
    if (which == SubscriptionService::EVENT_OPEN_STORE_BLUE_TICKET)
        controller->OpenTrophyTicketTab();
    else if (which == SubscriptionService::EVENT_OPEN_STORE_GREEN_TICKET)
        controller->OpenGrandPrixTicketTab();
    else
        controller->OpenDiamondTab();
}

void ChampionshipSceneHandler::StoreRequestListener::SubscriptionEventHappened(const std::string& eventIdentifier) {
    if (eventIdentifier == SubscriptionService::EVENT_OPEN_STORE_BLUE_TICKET ||
        eventIdentifier == SubscriptionService::EVENT_OPEN_STORE_GREEN_TICKET ||
        eventIdentifier == SubscriptionService::EVENT_OPEN_STORE_DIAMOND)
        owner.OpenStore(eventIdentifier.c_str());
}

// --- the help pages ---------------------------------------------------------------------------

void ChampionshipSceneHandler::OnInfoButtonPressed() {
    Click();
    DisplayTutorial();
}

void ChampionshipSceneHandler::DisplayTutorial() {
    if (tutorialCanvasInstance) return;  // one help at a time
    GameObject* overlay = OpenFullScreen(tutorialCanvasTemplate);
    if (!overlay) return;
    tutorialCanvasInstance = overlay;
    if (Image* background = overlay->GetComponent<Image>()) background->SetEnabled(true);
    if (GameObject* next = overlay->FindInSubtree("NextButton"))
        if (Button* button = next->GetComponent<Button>())
            button->onClick.AddListener(*overlay, [this] { OnNextTutorialStepPressed(); });
    tutorialStep = 1;
    ChampionshipRows::SetText(TextOf(overlay->FindInSubtree("Headline")), Phrase("CAREER_BUTTON"));
    SetTutorialTexts("CHAMPIONSHIP_TUTORIAL_TEXT_1", "NEXT_BUTTON");
}

void ChampionshipSceneHandler::SetTutorialTexts(const std::string& bodyKey, const char* buttonKey) {
    GameObject* overlay = tutorialCanvasInstance.Get();
    if (!overlay) return;
    ChampionshipRows::SetText(TextOf(overlay->FindInSubtree("Body")), Phrase(bodyKey));
    if (GameObject* next = overlay->FindInSubtree("NextButton"))
        ChampionshipRows::SetText(next->GetComponentInChildren<Text>(true), Phrase(buttonKey));
}

void ChampionshipSceneHandler::OnNextTutorialStepPressed() {
    Click();
    if (tutorialStep >= 1 && tutorialStep < TUTORIAL_PAGES) {
        ++tutorialStep;
        SetTutorialTexts("CHAMPIONSHIP_TUTORIAL_TEXT_" + std::to_string(tutorialStep),
                         tutorialStep == TUTORIAL_PAGES ? "CLOSE_BUTTON" : "NEXT_BUTTON");
    } else if (tutorialStep == TUTORIAL_PAGES) {
        if (GameObject* overlay = tutorialCanvasInstance.Get()) World::Current().Destroy(overlay);
        tutorialCanvasInstance = nullptr;
        tutorialStep = 0;
    }
}

}  // namespace arc
