#include "championship/ChampionshipStandingsHandler.h"

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipRows.h"
#include "platform/BackKey.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipHistory.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
Text* TextOf(GameObject* object) { return object ? object->GetComponent<Text>() : nullptr; }

void SetHeight(const Handle<GameObject>& object, float height) {
    RectTransform* rect = object ? object->rectTransform() : nullptr;
    if (rect) rect->sizeDelta = {rect->sizeDelta.x, height};
}

std::string Phrase(const std::string& key) { return Language::Instance().GetPhrase(key); }
}  // namespace

void ChampionshipStandingsHandler::Awake() {
    BackKey::Register(*this, [this] { OnBackButtonPressed(); });
    World& world = World::Current();
    currentStandingsContainer = world.Find("CurrentStandingsContainer");
    currentResultsContainer = world.Find("CurrentResultsContainer");
    courseResultContainer = world.Find("CourseResultContainer");
    historyResultsContainer = world.Find("HistoryResultsContainer");
    historyResultsSubContainer = world.Find("HistoryResultContainer");
    numberOfCourseWinsText = TextOf(world.Find("NumberOfCourseWinsText"));
}

void ChampionshipStandingsHandler::Start() {
    PopulateStandings();
    PopulateHistory();
}

void ChampionshipStandingsHandler::PopulateStandings() {
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const ChampionshipStatus& status = handler.GetCurrentStatus();
    const auto championship = handler.GetCurrentChampionshipData();
    if (!championship) return;

    if (GameObject* list = currentStandingsContainer.Get()) {
        ChampionshipRows::SetText(TextOf(list->Child(0)), championship->GetTranslatedChampionshipName());
        const std::vector<DriverStanding> standings = status.GetTotalStandings(*championship);
        std::vector<float> points;
        for (const DriverStanding& standing : standings) points.push_back(static_cast<float>(standing.points));
        const std::vector<int> positions = ChampionshipRows::SharedPositions(points);
        for (size_t i = 0; i < standings.size(); ++i) {
            GameObject* row = ChampionshipRows::Row(*list, i + 2, courseResultRowTemplate);
            if (!row) break;
            ChampionshipRows::SetRow(*row, std::to_string(positions[i]), Phrase(standings[i].driverId),
                                     std::to_string(standings[i].points));
            if (standings[i].driverId == ChampionshipEvent::DRIVER_PLAYER) ChampionshipRows::Highlight(*row);
        }
    }

    const int courses = championship->GetNumberOfCourses();
    SetHeight(currentResultsContainer, ROW_SPACE * courses + ROW_SPACE);
    SetHeight(courseResultContainer, ROW_SPACE * courses + ROW_SPACE);
    GameObject* results = courseResultContainer.Get();
    if (!results || !courseResultRowTemplate) return;
    for (const ChampionshipCourseData& course : championship->GetCourses()) {
        GameObject* row = World::Current().Instantiate(courseResultRowTemplate, results);
        const auto event = status.GetEventByNumber(course.number);
        if (event && event->IsCompleted()) {
            const int position = event->GetFinalPosition();
            ChampionshipRows::SetRow(*row, std::to_string(position), course.GetTranslatedName(),
                                     std::to_string(ChampionshipData::GetChampionshipPoints(position)));
        } else {
            ChampionshipRows::SetRow(*row, "-", course.GetTranslatedName(), "-");
        }
    }
}

void ChampionshipStandingsHandler::PopulateHistory() {
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const auto& history = handler.GetHistory();
    const float height = history.empty() ? 3.0f * ROW_SPACE : ROW_SPACE * static_cast<float>(history.size()) + 2.0f * ROW_SPACE;
    SetHeight(historyResultsContainer, height);
    SetHeight(historyResultsSubContainer, height);
    ChampionshipRows::SetText(numberOfCourseWinsText.Get(),
                              Language::Instance().GetPhrase("CHAMPIONSHIP_WINS_TEXT", std::to_string(handler.GetNumberOfCourseWins())));
    GameObject* rows = historyResultsSubContainer.Get();
    if (!rows || !courseResultRowTemplate) return;
    if (history.empty()) {
        // One row across the list that says so, not a row of dashes.
        GameObject* row = World::Current().Instantiate(courseResultRowTemplate, rows);
        ChampionshipRows::SetRow(*row, "", Language::Instance().GetPhrase("HISTORY_EMPTY_TEXT"), "");
        if (row->ChildCount() > 1) {
            GameObject* name = row->Child(1);
            if (RectTransform* rect = name->rectTransform()) {
                rect->SetOffsetMin({20.0f, rect->OffsetMin().y});
                rect->SetOffsetMax({-20.0f, rect->OffsetMax().y});
            }
            if (Text* label = name->GetComponent<Text>()) label->alignment = TextAnchor::MiddleCenter;
        }
        return;
    }
    for (const auto& archived : history) {
        if (!archived) continue;
        const auto championship = handler.GetChampionshipDataFromId(archived->championshipId);
        const std::string name = championship ? championship->GetTranslatedChampionshipName() : archived->championshipId;
        const std::string position = archived->isChampionshipCompleted ? std::to_string(archived->totalPosition) : "-";
        ChampionshipRows::SetRow(*World::Current().Instantiate(courseResultRowTemplate, rows), position, name,
                                 std::to_string(archived->totalPoints));
    }
}

void ChampionshipStandingsHandler::OnBackButtonPressed() {
    if (leaving) return;
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    leaving = SceneSwitcher::Instance().SwitchToChampionship();
}

}  // namespace arc
