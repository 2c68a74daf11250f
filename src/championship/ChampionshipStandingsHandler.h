#pragma once
// The standings scene ("ChampionshipStandings"), filled before its first frame:
//
//   PopulateStandings  the standings of the championship in progress ("CurrentStandingsContainer",
//                      rows from child 2: shared position, name, points; the player orange) and
//                      the player's result per course ("CourseResultContainer": the course, the
//                      player's final position and its points once the event is completed, else
//                      "-" and "-")
//   PopulateHistory    the number of event wins over all championships
//                      ("NumberOfCourseWinsText") and one row per archived championship, oldest
//                      first ("HistoryResultContainer": name, final position or "-" when it was
//                      not completed, points), or one row of "-" when there is none
//
// Container heights: 100 canvas units per row (the row template's height with the spacing)
// plus room for the headings. Back (also the back key) returns to the hub.
#include "platform/Component.h"
#include "platform/FieldValue.h"

namespace arc {

class Text;

class ChampionshipStandingsHandler : public Component {
public:
    static constexpr float ROW_SPACE = 100.0f;

    Template courseResultRowTemplate;
    Handle<GameObject> currentStandingsContainer, currentResultsContainer, courseResultContainer,
        historyResultsContainer, historyResultsSubContainer;
    Handle<Text> numberOfCourseWinsText;

    void PopulateStandings();
    void PopulateHistory();
    void OnBackButtonPressed();

protected:
    void Awake() override;
    void Start() override;

private:
    bool leaving = false;
};

}  // namespace arc
