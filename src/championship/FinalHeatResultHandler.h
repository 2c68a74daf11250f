#pragma once
// The result screen after a final heat (templates/championship/FinalHeatResult), made by the
// championship race director under the race scene's canvas once the heat is registered and the
// next event opened:
//
//   "CourseNameText"   the event's course
//   "TimeText"         the final heat's own time (not the classified time)
//   "FinalStandings"   child 0 the captions, then one row per driver of the event's
//                      classification (qualifying time plus final heat time), fastest first;
//                      equal times share a position (1, 1, 3); the player's row orange
//
// Signed in to the game services, opening the screen reports the event-win achievements (when
// this win makes 1, 10, 25, 50, 75 or 100 in all) and, when this was the championship's last
// event, the series champion and dominator achievements of championships "1" and "2" and the
// player's total time to the championship's leaderboard (whole milliseconds). Replies are only
// logged. Signed out, nothing is reported.
//
// The next button (OnNextButton): the first press shows each row's championship points in place
// of its time; the next one opens the standings panel (championshipStandingsPanelTemplate, over
// the whole canvas) and removes this screen.
#include <string>
#include <vector>

#include "championship/HeatResultScreen.h"
#include "championship/HeatResultScreens.h"

namespace arc {

class ChampionshipData;
class Text;

class FinalHeatResultHandler : public HeatResultScreen, public IFinalHeatResultScreen {
public:
    static constexpr int EVENT_WIN_ACHIEVEMENT_COUNTS[] = {1, 10, 25, 50, 75, 100};

    Template championshipStandingsPanelTemplate;
    Handle<Text> timeText;
    Handle<GameObject> finalStandings;
    int timesPressedNextButton = 0;
    std::vector<int> championshipPoints;  // the points of each listed row, in row order

    void ShowResult(float raceResultTime, const ChampionshipEvent& currentEvent) override;
    void ShowHeatEnding(HeatEnding ending) override { ShowEndingReason(ending); }
    void OnNextButton();

    // The achievement reported for this many event wins in all; empty for other counts.
    static std::string EventWinAchievement(int courseWins);
    // Each row's points and the word "points", in place of its time.
    void ShowChampionshipPoints();

protected:
    void Awake() override;

private:
    void ReportAchievements(int playerPosition);
    void ReportSeriesAchievements(const ChampionshipData& championship);
    static void ReportAchievement(const std::string& achievementId);
    static void UploadToLeaderboard(float time, const std::string& leaderboardId);
    void OpenStandingsPanel();

    bool panelOpened = false;
};

}  // namespace arc
