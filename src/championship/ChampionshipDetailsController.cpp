#include "championship/ChampionshipDetailsController.h"

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipRows.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/UtilHelper.h"

namespace arc {

namespace {
Text* TextOf(GameObject* object) { return object ? object->GetComponent<Text>() : nullptr; }

constexpr int NEVER_COMPLETED_POSITION = 1000;
}  // namespace

void ChampionshipDetailsController::Awake() {
    GameObject& root = gameObject();
    championshipDetailsPanel = root.FindInSubtree("ChampionshipDetailsPanel");
    rewardAmountFirst = TextOf(root.FindInSubtree("RewardAmountTextFirst"));
    rewardAmountSecond = TextOf(root.FindInSubtree("RewardAmountTextSecond"));
    rewardAmountThird = TextOf(root.FindInSubtree("RewardAmountTextThird"));
    courseContent = root.FindInSubtree("CourseContent");
    leaderboardPanel = root.FindInSubtree("LeaderboardPanel");
}

Text* ChampionshipDetailsController::PanelLabel(size_t index) const {
    return championshipDetailsPanel ? TextOf(championshipDetailsPanel->Child(index)) : nullptr;
}

Text* ChampionshipDetailsController::ScoreLabel(size_t index) const {
    GameObject* scores = leaderboardPanel ? leaderboardPanel->Child(2) : nullptr;
    return scores ? TextOf(scores->Child(index)) : nullptr;
}

void ChampionshipDetailsController::PopulateChampionshipDetails(const std::string& id) {
    championshipId = id;
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const auto championship = handler.GetChampionshipDataFromId(id);
    if (!championship) return;
    const Language& language = Language::Instance();
    ChampionshipRows::SetText(PanelLabel(0), championship->GetTranslatedChampionshipName());
    ChampionshipRows::SetText(PanelLabel(1), language.GetPhrase("NUMBER_OF_COURSES_COLON", std::to_string(championship->GetNumberOfCourses())));
    ChampionshipRows::SetText(PanelLabel(2), language.GetPhrase("NUMBER_OF_LAPS_COLON", std::to_string(championship->GetNumberOfLapsQual())));
    const int bestPosition = handler.GetBestPositionInChampionship(id);
    const bool placed = bestPosition >= 1 && bestPosition <= 8 && bestPosition != NEVER_COMPLETED_POSITION;
    ChampionshipRows::SetText(PanelLabel(3), language.GetPhrase("BEST_FINAL_POSITION_TEXT", placed ? std::to_string(bestPosition) : "-"));
    const float bestTime = handler.GetBestTotalTimeInChampionship(id);
    ChampionshipRows::SetText(PanelLabel(4), language.GetPhrase("BEST_CHAMPIONSHIP_TIME_TEXT",
                                                                 bestTime > 0.0f ? UtilHelper::FloatToRaceTime(bestTime) : "-"));

    ChampionshipRows::SetText(rewardAmountFirst.Get(), std::to_string(championship->GetRankRewards(1)));
    ChampionshipRows::SetText(rewardAmountSecond.Get(), std::to_string(championship->GetRankRewards(2)));
    ChampionshipRows::SetText(rewardAmountThird.Get(), std::to_string(championship->GetRankRewards(3)));

    if (GameObject* content = courseContent.Get(); content && courseItemTemplate) {
        for (const ChampionshipCourseData& course : championship->GetCourses()) {
            GameObject* item = World::Current().Instantiate(courseItemTemplate, content);
            GameObject* frame = item->Child(0);
            Image* picture = frame && frame->Child(0) ? frame->Child(0)->GetComponent<Image>() : nullptr;
            if (picture && Resources::HasSprite(course.iconUrl)) picture->sprite = Resources::GetSprite(course.iconUrl);
            ChampionshipRows::SetText(TextOf(item->Child(1)), course.GetTranslatedName());
        }
    }

    GameObject* board = leaderboardPanel.Get();
    if (!board) return;
    const bool signedIn = GameServices::Instance().IsSignedIn();
    if (GameObject* hint = board->Child(1)) hint->SetActive(!signedIn);
    if (GameObject* scores = board->Child(2)) scores->SetActive(signedIn);
    if (signedIn) CheckBestLeaderboardResult();
}

void ChampionshipDetailsController::CheckBestLeaderboardResult() {
    const auto championship = ChampionshipHandler::Instance().GetChampionshipDataFromId(championshipId);
    if (!championship) return;
    LeaderboardQuery query;
    query.boardId = championship->GetLeaderboardId();
    query.startRank = 1;
    query.count = 1;
    Handle<ChampionshipDetailsController> self(this);
    GameServices::Instance().LoadScores(query, [self](const LeaderboardScores& result) {
        if (!result.success) {
            Debug::Log("Championship leaderboard could not be loaded");
            return;
        }
        if (!self) return;  // the panel was closed before the reply came
        if (!result.scores.empty())
            ChampionshipRows::SetText(self->ScoreLabel(2),
                                      UtilHelper::LeaderboardValueToRaceTime(static_cast<int>(result.scores.front().value)));
        if (const auto& player = result.playerScore) {
            ChampionshipRows::SetText(self->ScoreLabel(4), std::to_string(player->rank) + ".");
            ChampionshipRows::SetText(self->ScoreLabel(5), UtilHelper::LeaderboardValueToRaceTime(static_cast<int>(player->value)));
        }
    });
}

void ChampionshipDetailsController::OnLeaderboardButtonClicked() {
    GameServices& services = GameServices::Instance();
    if (!services.IsSignedIn()) return;
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    const auto championship = ChampionshipHandler::Instance().GetChampionshipDataFromId(championshipId);
    if (championship) services.ShowLeaderboards(championship->GetLeaderboardId());
}

void ChampionshipDetailsController::OnBackButtonClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    World::Current().Destroy(&gameObject());
}

}  // namespace arc
