#pragma once
// The championship standings after a final heat (templates/championship/StandingsPanel), made by
// the final heat's result screen over the race scene's canvas. Before its first frame it lists
// the standings of the championship in progress under "CurrentChampionshipStandings" (rows from
// child 0: shared position, name, points; the player's row orange) and shows the championship's
// name on "ChampionshipNameText".
//
// The podium reward: when the championship has just finished (this panel follows the last
// event's final) with the player 1st, 2nd or 3rd, the timed sequence "OpenRewardPopup" adds that
// position's diamonds at once (and reports them to the analytics service), and 0.8 seconds later
// shows the reward popup (rewardPopupTemplate under "Canvas"). A panel grants it once.
//
// The next button (OnNextButton) leads to the hub.
#include "platform/Component.h"
#include "platform/FieldValue.h"

namespace arc {

class ChampionshipStandingsPanelController : public Component {
public:
    static constexpr float REWARD_POPUP_DELAY = 0.8f;
    static constexpr const char* REWARD_TRANSACTION_CONTEXT = "championshipReward";

    Handle<GameObject> standingsParent;
    Template rewardPopupTemplate;
    Template rowTemplate;

    void PopulateStandings();
    void OnNextButton();

protected:
    void Awake() override;
    void Start() override;

private:
    Sequence OpenRewardPopup(int finalPosition, int rewardAmount);
    bool rewardGranted = false;
    bool leaving = false;
};

}  // namespace arc
