#pragma once
// The race details panel of the hub (templates/championship/RaceDetails), filled before its
// first frame for the championship in progress:
//
//   the course      picture, name, the championship, "LAPS_COLON" with the final's laps and
//                   "MAX_TURNS" with the qualifying heats' turns
//   heat times      each qualifying heat raced shows its time; one not raced keeps its "-"
//   qualifying      before the first heat of the event the player first (orange) and the
//                   computer drivers in catalogue order, without positions or times; after it the
//                   qualifying classification (position, name, time), the player's row orange
//   final           the start position in the final (the slowest qualifier starts first), once
//                   a qualifying heat has been raced; before that the final button is disabled
//   buttons         the next qualifying heat (disabled, reading "qualifying heat 3", once the
//                   qualifying is over) and the final go through the hub's green-ticket check;
//                   back closes the panel
#include "platform/Component.h"
#include "platform/FieldValue.h"

namespace arc {

class Text;

class ChampionshipRaceDetailsController : public Component {
public:
    Template rowTemplate;
    Handle<GameObject> courseImage, qualHeatButton, qualificationStandings, finalHeatButton;
    Handle<Text> courseNameText, courseLapsText, championshipNameText, maxTurnsText, qualHeat1Time, qualHeat2Time,
        qualHeat3Time, startOrderValue;

    void PopulateCourseInfo();
    void PopulateQualificationInfo();
    void PopulateFinalInfo();

    void OnBackButtonPressed();
    void OnQualHeatButtonPressed();
    void OnFinalHeatButtonPressed();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace arc
