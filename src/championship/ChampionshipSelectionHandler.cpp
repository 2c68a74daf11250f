#include "championship/ChampionshipSelectionHandler.h"

#include <cstdlib>

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipRows.h"
#include "platform/BackKey.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/PopupMessageController.h"
#include "presentation/UiUtil.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
Handle<ChampionshipSelectionHandler> instance;

void Click() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
}

std::string Phrase(const std::string& key) { return Language::Instance().GetPhrase(key); }

Text* TextOf(GameObject* object) { return object ? object->GetComponent<Text>() : nullptr; }

GameObject* ChildPath(GameObject* root, std::initializer_list<size_t> path) {
    for (size_t index : path) root = root ? root->Child(index) : nullptr;
    return root;
}

// The id of the championship numbered one before, or empty for "1" and ids that are no number.
std::string PreviousId(const std::string& id) {
    char* end = nullptr;
    const long number = std::strtol(id.c_str(), &end, 10);
    if (id.empty() || *end != '\0' || number <= 1) return {};
    return std::to_string(number - 1);
}
}  // namespace

ChampionshipSelectionHandler* ChampionshipSelectionHandler::Instance() { return instance.Get(); }

bool ChampionshipSelectionHandler::IsUnlocked(const std::string& championshipId) {
    if (championshipId == ChampionshipStatus::DEFAULT_CHAMPIONSHIP_ID) return true;
    const std::string previous = PreviousId(championshipId);
    return !previous.empty() && ChampionshipHandler::Instance().HasWonChampionship(previous);
}

void ChampionshipSelectionHandler::Awake() {
    // The back key answers an open question no, else leaves like the back button.
    BackKey::Register(*this, [this] {
        if (confirmPopupInstance)
            OnAbortOngoingChampionshipNo();
        else
            OnBackButtonPressed();
    });
    instance = this;
    championshipIdPressed = "1";
    scrollContent = World::Current().Find("Content");
    canvas = World::Current().Find("Canvas");
}

void ChampionshipSelectionHandler::Start() {
    RemoveUnlockedPadlocks();
    FillEntries();
}

void ChampionshipSelectionHandler::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void ChampionshipSelectionHandler::RemoveUnlockedPadlocks() {
    GameObject* content = scrollContent.Get();
    if (!content) return;
    for (size_t k = 0; k < content->ChildCount(); ++k)
        if (GameObject* padlock = ChildPath(content, {k, 0, 0}))
            padlock->SetActive(!IsUnlocked(std::to_string(k + 1)));
}

// Each entry: its button, and its labels (children 1 to 4) from the catalogue.
void ChampionshipSelectionHandler::FillEntries() {
    GameObject* content = scrollContent.Get();
    if (!content) return;
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const Language& language = Language::Instance();
    for (size_t k = 0; k < content->ChildCount(); ++k) {
        GameObject* entry = content->Child(k);
        const std::string id = std::to_string(k + 1);
        if (Button* button = entry->GetComponent<Button>())
            button->onClick.AddListener(*entry, [this, id] { OnChampionshipButtonPressed(id); });
        const auto championship = handler.GetChampionshipDataFromId(id);
        if (!championship) continue;
        ChampionshipRows::SetText(TextOf(entry->Child(1)), championship->GetTranslatedChampionshipName());
        ChampionshipRows::SetText(TextOf(entry->Child(2)),
                                  language.GetPhrase("NUMBER_OF_COURSES_COLON", std::to_string(championship->GetNumberOfCourses())));
        ChampionshipRows::SetText(TextOf(entry->Child(3)),
                                  language.GetPhrase("NUMBER_OF_LAPS_COLON", std::to_string(championship->GetNumberOfLapsQual())));
        const int best = handler.GetBestPositionInChampionship(id);
        ChampionshipRows::SetText(TextOf(entry->Child(4)), language.GetPhrase("BEST_FINAL_POSITION_TEXT",
                                                                              best >= 1 && best <= 8 ? std::to_string(best) : "-"));
    }
}

void ChampionshipSelectionHandler::OnChampionshipButtonPressed(const std::string& championshipId) {
    if (leaving || confirmPopupInstance) return;
    Click();
    championshipIdPressed = championshipId;
    if (!IsUnlocked(championshipId)) {
        OpenMessagePopup("LOCKED_CHAMPIONSHIP_HEADLINE", "LOCKED_CHAMPIONSHIP_MESSAGE");
        return;
    }
    if (ChampionshipHandler::Instance().GetCurrentStatus().GetState() != ChampionshipStatus::ChampionshipState::ChampionshipFinished) {
        OpenConfirmPopup("ABORT_CHAMPIONSHIP_HEADLINE", "ABORT_CHAMPIONSHIP_MESSAGE");
        return;
    }
    StartPressedChampionship();
}

void ChampionshipSelectionHandler::StartPressedChampionship() {
    // A championship the catalogue does not hold cannot be started (and would leave the hub with
    // nothing to show).
    if (!ChampionshipHandler::Instance().GetChampionshipDataFromId(championshipIdPressed)) return;
    ChampionshipHandler::Instance().ArchiveAndStartNew(championshipIdPressed);
    leaving = LeaveSelection();
}

// Back where the selection was opened from; the hub when it was the first screen (started
// with --scene), so that the way out never fails.
bool ChampionshipSelectionHandler::LeaveSelection() {
    SceneSwitcher& switcher = SceneSwitcher::Instance();
    if (switcher.championshipBackScene.empty()) return switcher.SwitchToChampionship();
    return switcher.ReturnFromChampionshipSelection();
}

void ChampionshipSelectionHandler::OnAbortOngoingChampionshipYes() {
    if (leaving) return;
    Click();
    if (GameObject* popup = confirmPopupInstance.Get()) World::Current().Destroy(popup);
    confirmPopupInstance = nullptr;
    StartPressedChampionship();
}

void ChampionshipSelectionHandler::OnAbortOngoingChampionshipNo() {
    Click();
    if (GameObject* popup = confirmPopupInstance.Get()) World::Current().Destroy(popup);
    confirmPopupInstance = nullptr;
}

void ChampionshipSelectionHandler::OnBackButtonPressed(const std::string& /*championshipId*/) { OnBackButtonPressed(); }

void ChampionshipSelectionHandler::OnBackButtonPressed() {
    if (leaving) return;
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    leaving = LeaveSelection();
}

GameObject* ChampionshipSelectionHandler::OpenMessagePopup(const std::string& headline, const std::string& message) {
    if (!messagePopupTemplate || !canvas) return nullptr;
    GameObject* popup = World::Current().Instantiate(messagePopupTemplate, canvas.Get());
    UiUtil::RectTransformToFullscreen(*popup);
    if (auto* controller = popup->GetComponent<PopupMessageController>())
        controller->SetHeadlineAndMessage(Phrase(headline), Phrase(message));
    return popup;
}

GameObject* ChampionshipSelectionHandler::OpenConfirmPopup(const std::string& headline, const std::string& message) {
    if (!confirmPopupTemplate || !canvas) return nullptr;
    GameObject* popup = World::Current().Instantiate(confirmPopupTemplate, canvas.Get());
    UiUtil::RectTransformToFullscreen(*popup);
    confirmPopupInstance = popup;
    ChampionshipRows::SetText(TextOf(ChildPath(popup, {0, 0})), Phrase(headline));
    ChampionshipRows::SetText(TextOf(ChildPath(popup, {0, 1})), Phrase(message));
    UiUtil::MarkYesAsDestructive(*popup);  // the running championship ends unfinished
    auto wire = [popup](GameObject* entry, std::function<void()> action) {
        Button* button = entry ? entry->GetComponentInChildren<Button>(true) : nullptr;
        if (button) button->onClick.AddListener(*popup, std::move(action));
    };
    wire(ChildPath(popup, {0, 2, 0}), [this] { OnAbortOngoingChampionshipYes(); });
    wire(ChildPath(popup, {0, 2, 1}), [this] { OnAbortOngoingChampionshipNo(); });
    return popup;
}

}  // namespace arc
