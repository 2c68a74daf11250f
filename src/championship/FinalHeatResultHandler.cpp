#include "championship/FinalHeatResultHandler.h"

#include <cstdint>

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipHeatProofs.h"
#include "championship/ChampionshipRows.h"
#include "courses/GameServiceIds.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/AudioHandler.h"
#include "presentation/AutoTranslator.h"
#include "presentation/Language.h"
#include "presentation/UiUtil.h"
#include "presentation/UtilHelper.h"

namespace arc {

namespace {
const char* Flag(bool on) { return on ? "True" : "False"; }
}  // namespace

void FinalHeatResultHandler::Awake() {
    timeText = LabelBelow("TimeText");
    finalStandings = Below("FinalStandings");
}

void FinalHeatResultHandler::ShowResult(float raceResultTime, const ChampionshipEvent& currentEvent) {
    const Language& language = Language::Instance();
    ChampionshipRows::SetText(timeText.Get(), UtilHelper::FloatToRaceTime(raceResultTime));
    if (const ChampionshipCourseData* course = CourseOf(currentEvent))
        ChampionshipRows::SetText(LabelBelow("CourseNameText"), course->GetTranslatedName());

    const std::vector<DriverResult> classification = currentEvent.GetFinalResults();
    const std::vector<int> positions = ChampionshipEvent::ClassifiedPositions(classification);
    int playerPosition = -1;
    championshipPoints.clear();
    GameObject* list = finalStandings.Get();
    for (size_t i = 0; i < classification.size(); ++i) {
        const DriverResult& entry = classification[i];
        championshipPoints.push_back(ChampionshipData::GetChampionshipPoints(positions[i]));
        const bool isPlayer = entry.driverId == ChampionshipEvent::DRIVER_PLAYER;
        if (isPlayer) playerPosition = positions[i];
        GameObject* row = list ? ChampionshipRows::Row(*list, i + 1, rowTemplate) : nullptr;
        if (!row) continue;
        ChampionshipRows::SetRow(*row, std::to_string(positions[i]), language.GetPhrase(entry.driverId),
                                 UtilHelper::FloatToRaceTime(entry.result));
        if (isPlayer) ChampionshipRows::Highlight(*row);
    }
    if (GameServices::Instance().IsSignedIn()) ReportAchievements(playerPosition);
}

// --- achievements and the leaderboard --------------------------------------------------------

std::string FinalHeatResultHandler::EventWinAchievement(int courseWins) {
    const GameServiceIds& ids = GameServiceIds::Instance();
    switch (courseWins) {
        case 1: return ids.achievement_won_1_championship_race;
        case 10: return ids.achievement_won_10_championship_races;
        case 25: return ids.achievement_won_25_championship_races;
        case 50: return ids.achievement_won_50_championship_races;
        case 75: return ids.achievement_won_75_championship_races;
        case 100: return ids.achievement_won_100_championship_races;
        default: return {};
    }
}

void FinalHeatResultHandler::ReportAchievements(int playerPosition) {
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    if (playerPosition == 1) {
        const std::string achievement = EventWinAchievement(handler.GetNumberOfCourseWins());
        if (!achievement.empty()) ReportAchievement(achievement);
    }
    const auto championship = handler.GetCurrentChampionshipData();
    if (championship && handler.GetCurrentStatus().GetState() == ChampionshipStatus::ChampionshipState::ChampionshipFinished)
        ReportSeriesAchievements(*championship);
}

void FinalHeatResultHandler::ReportSeriesAchievements(const ChampionshipData& championship) {
    const ChampionshipStatus& status = ChampionshipHandler::Instance().GetCurrentStatus();
    const GameServiceIds& ids = GameServiceIds::Instance();
    const std::string& id = championship.GetId();
    if (status.GetTotalStandingsPosition(championship) == 1) {
        if (id == "1") ReportAchievement(ids.achievement_kv6_series_champion);
        if (id == "2") ReportAchievement(ids.achievement_kv8_series_champion);
    }
    const int everyEventWon = ChampionshipData::GetChampionshipPoints(1) * championship.GetNumberOfCourses();
    if (status.GetTotalStandingsPoints(championship) == everyEventWon) {
        if (id == "1") ReportAchievement(ids.achievement_kv6_series_dominator);
        if (id == "2") ReportAchievement(ids.achievement_kv8_series_dominator);
    }
    UploadToLeaderboard(ChampionshipEvent::GetTotalEventsTime(status.GetEvents()), championship.GetLeaderboardId());
}

void FinalHeatResultHandler::ReportAchievement(const std::string& achievementId) {
    GameServices::Instance().ReportAchievementProgress(achievementId, 100.0, [achievementId](bool success) {
        Debug::Log("Report " + achievementId + " achievement cleared: " + Flag(success));
    });
}

void FinalHeatResultHandler::UploadToLeaderboard(float time, const std::string& leaderboardId) {
    const int64_t score = UtilHelper::RaceTimeToLeaderboardValue(time);
    // The heats behind the total go with it (none when a crash or a quit counts in it); the
    // championship has ended, so they are kept no longer.
    ScoreProof proof;
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    if (const auto championship = handler.GetCurrentChampionshipData())
        proof.heats = ChampionshipHeatProofs::ProofOf(handler.GetCurrentStatus(), *championship);
    ChampionshipHeatProofs::Clear();
    GameServices::Instance().ReportScoreWithReplay(score, leaderboardId, proof, [](bool success) {
        Debug::Log(std::string("Report leaderboard time: ") + Flag(success));
    });
}

// --- the next button -------------------------------------------------------------------------

void FinalHeatResultHandler::OnNextButton() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    if (timesPressedNextButton == 0) {
        timesPressedNextButton = 1;
        ShowChampionshipPoints();
        return;
    }
    OpenStandingsPanel();
}

void FinalHeatResultHandler::ShowChampionshipPoints() {
    GameObject* list = finalStandings.Get();
    if (!list) return;
    // "1 point", "8 points": the count in the words of the language.
    for (size_t i = 0; i < championshipPoints.size() && i + 1 < list->ChildCount(); ++i)
        ChampionshipRows::SetText(ChampionshipRows::Label(*list->Child(i + 1), 2),
                                  Language::Instance().GetPhrase(championshipPoints[i] == 1 ? "POINTS_COUNT_ONE" : "POINTS_COUNT",
                                                                 std::to_string(championshipPoints[i])));
    // The captions follow the column.
    if (GameObject* caption = list->Child(0) ? list->Child(0)->FindInSubtree("ValueCaption") : nullptr)
        if (auto* translator = caption->GetComponent<AutoTranslator>()) {
            translator->phraseId = "POINTS_HEADLINE";
            translator->ForceUpdate();
        }
}

void FinalHeatResultHandler::OpenStandingsPanel() {
    if (panelOpened) return;  // the panel replaces this screen at the end of the frame
    World& world = World::Current();
    GameObject* canvas = world.Find("Canvas");
    if (!championshipStandingsPanelTemplate || !canvas) return;
    panelOpened = true;
    GameObject* panel = world.Instantiate(championshipStandingsPanelTemplate, canvas);
    UiUtil::RectTransformToFullscreen(*panel);
    world.Destroy(&gameObject());
}

}  // namespace arc
