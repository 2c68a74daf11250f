#pragma once
// The championship details panel of the hub (templates/championship/ChampionshipDetails), filled
// by PopulateChampionshipDetails(id) right after the hub opens it: the championship's name,
// number of courses and qualifying laps, the player's best final position and best total time
// ("-" until a run of it is completed), the three podium rewards, one item per course (picture
// and name, from courseItemTemplate) and, signed in, the championship leaderboard's top time
// and the player's rank and time (signed out: the sign-in hint). A failed or empty leaderboard
// reply changes nothing on screen.
#include <string>

#include "platform/Component.h"
#include "platform/FieldValue.h"

namespace arc {

class Text;

class ChampionshipDetailsController : public Component {
public:
    Template courseItemTemplate;
    Handle<GameObject> championshipDetailsPanel, courseContent, leaderboardPanel;
    Handle<Text> rewardAmountFirst, rewardAmountSecond, rewardAmountThird;
    std::string championshipId;

    void PopulateChampionshipDetails(const std::string& id);
    void OnBackButtonClicked();
    void OnLeaderboardButtonClicked();
    void CheckBestLeaderboardResult();

protected:
    void Awake() override;

private:
    Text* PanelLabel(size_t index) const;
    Text* ScoreLabel(size_t index) const;
};

}  // namespace arc
