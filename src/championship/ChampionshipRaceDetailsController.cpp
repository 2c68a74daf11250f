#include "championship/ChampionshipRaceDetailsController.h"

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipRows.h"
#include "championship/ChampionshipSceneHandler.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/AudioHandler.h"
#include "presentation/ButtonHelper.h"
#include "presentation/Language.h"
#include "presentation/UtilHelper.h"

namespace arc {

namespace {
using State = ChampionshipStatus::ChampionshipState;

std::string Phrase(const std::string& key) { return Language::Instance().GetPhrase(key); }

void Disable(GameObject* button) {
    if (!button) return;
    if (auto* helper = button->GetComponent<ButtonHelper>())
        helper->DisableButton();
    else if (auto* plain = button->GetComponent<Button>())
        plain->interactable = false;
}

void ShowTime(Text* label, float time) {
    if (label && time > 0.0f) label->text = UtilHelper::FloatToRaceTime(time);
}
}  // namespace

void ChampionshipRaceDetailsController::Awake() {
    GameObject& root = gameObject();
    auto label = [&root](const char* name) -> Text* {
        GameObject* o = root.FindInSubtree(name);
        return o ? o->GetComponent<Text>() : nullptr;
    };
    courseImage = root.FindInSubtree("DetailsCourseImage");
    courseNameText = label("DetailsCourseText");
    courseLapsText = label("DetailsLapsText");
    championshipNameText = label("DetailsChampionshipText");
    maxTurnsText = label("DetailsMaxTurnsText");
    qualHeatButton = root.FindInSubtree("QualHeatButton");
    qualHeat1Time = label("QualHeatOneTime");
    qualHeat2Time = label("QualHeatTwoTime");
    qualHeat3Time = label("QualHeatThreeTime");
    qualificationStandings = root.FindInSubtree("QualStandingsPanel");
    finalHeatButton = root.FindInSubtree("FinalHeatButton");
    startOrderValue = label("StartOrderValue");
    const char* captions[] = {"QualHeatOneCaption", "QualHeatTwoCaption", "QualHeatThreeCaption"};
    for (int heat = 1; heat <= 3; ++heat)
        ChampionshipRows::SetText(label(captions[heat - 1]), Language::Instance().GetPhrase("QUAL_HEAT_BUTTON", std::to_string(heat)));
}

void ChampionshipRaceDetailsController::Start() {
    PopulateCourseInfo();
    PopulateQualificationInfo();
    PopulateFinalInfo();
}

void ChampionshipRaceDetailsController::PopulateCourseInfo() {
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const auto championship = handler.GetCurrentChampionshipData();
    const ChampionshipCourseData* course = handler.GetCurrentChampionshipCourseData();
    if (!championship || !course) return;
    if (Image* picture = courseImage ? courseImage->GetComponent<Image>() : nullptr; picture && Resources::HasSprite(course->iconUrl))
        picture->sprite = Resources::GetSprite(course->iconUrl);
    ChampionshipRows::SetText(courseNameText.Get(), course->GetTranslatedName());
    ChampionshipRows::SetText(courseLapsText.Get(), Phrase("LAPS_COLON") + " " + std::to_string(championship->GetNumberOfLapsFinal()));
    ChampionshipRows::SetText(championshipNameText.Get(), championship->GetTranslatedChampionshipName());
    ChampionshipRows::SetText(maxTurnsText.Get(), Phrase("MAX_TURNS") + " " + std::to_string(course->maxTurnsQual));
}

void ChampionshipRaceDetailsController::PopulateQualificationInfo() {
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const ChampionshipStatus& status = handler.GetCurrentStatus();
    const auto championship = handler.GetCurrentChampionshipData();
    const auto event = handler.GetCurrentEvent();
    if (!championship || !event) return;
    ShowTime(qualHeat1Time.Get(), event->GetQualHeat1Result());
    ShowTime(qualHeat2Time.Get(), event->GetQualHeat2Result());
    ShowTime(qualHeat3Time.Get(), event->GetQualHeat3Result());

    if (GameObject* button = qualHeatButton.Get()) {
        Text* label = button->GetComponentInChildren<Text>(true);
        if (status.IsQualifyingHeat()) {
            ChampionshipRows::SetText(label, status.GetHeatTypeString());
        } else {
            ChampionshipRows::SetText(label, Language::Instance().GetPhrase("QUAL_HEAT_BUTTON", "3"));
            Disable(button);
        }
    }

    GameObject* list = qualificationStandings.Get();
    if (!list) return;
    const Language& language = Language::Instance();
    if (status.GetState() == State::QualHeat1) {
        // No heat of this event raced yet: the field, the player first.
        if (GameObject* row = ChampionshipRows::Row(*list, 1, rowTemplate)) {
            ChampionshipRows::SetText(ChampionshipRows::Label(*row, 1), language.GetPhrase(ChampionshipEvent::DRIVER_PLAYER));
            ChampionshipRows::Highlight(*row);
        }
        const auto& drivers = championship->GetDrivers();
        for (size_t i = 0; i < drivers.size(); ++i)
            if (GameObject* row = ChampionshipRows::Row(*list, i + 2, rowTemplate))
                ChampionshipRows::SetText(ChampionshipRows::Label(*row, 1), drivers[i].GetTranslatedName());
        return;
    }
    const std::vector<DriverResult> classification = event->GetQualifyingResults();
    for (size_t i = 0; i < classification.size(); ++i) {
        GameObject* row = ChampionshipRows::Row(*list, i + 1, rowTemplate);
        if (!row) break;
        const DriverResult& entry = classification[i];
        ChampionshipRows::SetRow(*row, std::to_string(i + 1), language.GetPhrase(entry.driverId),
                                 entry.result > 0.0f ? UtilHelper::FloatToRaceTime(entry.result) : "-");
        if (entry.driverId == ChampionshipEvent::DRIVER_PLAYER) ChampionshipRows::Highlight(*row);
    }
}

void ChampionshipRaceDetailsController::PopulateFinalInfo() {
    const auto event = ChampionshipHandler::Instance().GetCurrentEvent();
    if (!event) return;
    if (!event->IsFinalHeatAvailable()) {
        Disable(finalHeatButton.Get());
        return;
    }
    // The slowest qualifier starts first and the fastest last.
    const float best = event->GetBestQualifyingTime();
    int slower = 0;
    for (const DriverResult& entry : event->GetQualifyingResults())
        if (entry.driverId != ChampionshipEvent::DRIVER_PLAYER && entry.result > best) ++slower;
    ChampionshipRows::SetText(startOrderValue.Get(), std::to_string(1 + slower));
}

void ChampionshipRaceDetailsController::OnBackButtonPressed() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    World::Current().Destroy(&gameObject());
}

void ChampionshipRaceDetailsController::OnQualHeatButtonPressed() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    if (ChampionshipSceneHandler* hub = ChampionshipSceneHandler::Instance()) hub->OpenQualHeatConfirm();
}

void ChampionshipRaceDetailsController::OnFinalHeatButtonPressed() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    if (ChampionshipSceneHandler* hub = ChampionshipSceneHandler::Instance()) hub->OpenFinalHeatConfirm();
}

}  // namespace arc
