#include "championship/ChampionshipStandingsPanelController.h"

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipRows.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Text.h"
#include "player/DiamondHandler.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/PopupRewardController.h"
#include "presentation/UiUtil.h"
#include "shell/SceneSwitcher.h"

namespace arc {

void ChampionshipStandingsPanelController::Awake() { standingsParent = gameObject().FindInSubtree("CurrentChampionshipStandings"); }

void ChampionshipStandingsPanelController::Start() { PopulateStandings(); }

void ChampionshipStandingsPanelController::PopulateStandings() {
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const auto championship = handler.GetCurrentChampionshipData();
    GameObject* list = standingsParent.Get();
    if (!championship || !list) return;
    if (GameObject* name = gameObject().FindInSubtree("ChampionshipNameText"))
        ChampionshipRows::SetText(name->GetComponent<Text>(), championship->GetTranslatedChampionshipName());

    const ChampionshipStatus& status = handler.GetCurrentStatus();
    const std::vector<DriverStanding> standings = status.GetTotalStandings(*championship);
    std::vector<float> points;
    for (const DriverStanding& standing : standings) points.push_back(static_cast<float>(standing.points));
    const std::vector<int> positions = ChampionshipRows::SharedPositions(points);
    const bool finished = status.GetState() == ChampionshipStatus::ChampionshipState::ChampionshipFinished;
    for (size_t i = 0; i < standings.size(); ++i) {
        const bool isPlayer = standings[i].driverId == ChampionshipEvent::DRIVER_PLAYER;
        if (GameObject* row = ChampionshipRows::Row(*list, i, rowTemplate)) {
            ChampionshipRows::SetRow(*row, std::to_string(positions[i]), Language::Instance().GetPhrase(standings[i].driverId),
                                     std::to_string(standings[i].points));
            if (isPlayer) ChampionshipRows::Highlight(*row);
        }
        if (isPlayer && finished && positions[i] >= 1 && positions[i] <= 3 && !rewardGranted) {
            rewardGranted = true;
            StartSequence("OpenRewardPopup", OpenRewardPopup(positions[i], championship->GetRankRewards(positions[i])));
        }
    }
}

Sequence ChampionshipStandingsPanelController::OpenRewardPopup(int finalPosition, int rewardAmount) {
    if (rewardAmount <= 0) co_return;  // a podium place the catalogue pays nothing for
    DiamondHandler::Instance().IncreaseDiamonds(rewardAmount);
    Analytics::Instance().ItemAcquired(Analytics::CurrencyType::Soft, REWARD_TRANSACTION_CONTEXT, rewardAmount, "diamond");
    co_await WaitSeconds(REWARD_POPUP_DELAY);
    GameObject* canvas = World::Current().Find("Canvas");
    if (!rewardPopupTemplate || !canvas) co_return;
    GameObject* popup = World::Current().Instantiate(rewardPopupTemplate, canvas);
    if (auto* controller = popup->GetComponent<PopupRewardController>())
        controller->SetRewardInfo("diamond-icon", std::to_string(rewardAmount),
                                  Language::Instance().GetPhrase("REWARD_CHAMPIONSHIP_PODIUM", std::to_string(finalPosition)));
    UiUtil::RectTransformToFullscreen(*popup);
}

void ChampionshipStandingsPanelController::OnNextButton() {
    if (leaving) return;
    if (AudioHandler* audio = AudioHandler::Instance()) {
        audio->PlayCommonButtonClick();
        audio->StopMusicAndFadeOut(0.2f);
    }
    leaving = SceneSwitcher::Instance().SwitchToChampionship();
}

}  // namespace arc
