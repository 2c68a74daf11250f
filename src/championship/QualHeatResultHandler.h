#pragma once
// The result screen after a qualifying heat (templates/championship/QualHeatResult), made by the
// championship race director under the race scene's canvas once the heat's time is registered:
//
//   the title "ResultTextTitle"   the phrase QUAL_HEAT_BUTTON with the heat number
//   "CourseNameText"              the event's course
//   "TimeText"                    the heat's registered time (after a crash, a quit or a
//                                 full circle with no turn left: the slowest computer
//                                 driver's time plus a second)
//   "HeatEndingText"              under it, why such a heat has that time (hidden after a finish)
//   "QualificationStandings"      child 0 the captions, then one row per driver of the
//                                 qualifying classification, fastest first, numbered 1, 2, ...
//                                 (equal times do not share a place here); the player's row orange
//
// The screen changes nothing; its next button (OnNextButton) leads back to the hub.
#include "championship/HeatResultScreen.h"
#include "championship/HeatResultScreens.h"

namespace arc {

class Text;

class QualHeatResultHandler : public HeatResultScreen, public IQualHeatResultScreen {
public:
    Handle<Text> resultTextTitle;
    Handle<Text> timeText;
    Handle<GameObject> qualificationStandings;

    void ShowQualificationResult(int heatNumber, float raceResultTime, const ChampionshipEvent& currentEvent) override;
    void ShowHeatEnding(HeatEnding ending) override { ShowEndingReason(ending); }
    void OnNextButton();

protected:
    void Awake() override;

private:
    bool leaving = false;
};

}  // namespace arc
