#pragma once
// What the two heat result screens share (QualHeatResultHandler, FinalHeatResultHandler): the
// screen is the template's root object, stretched over the race scene's canvas, and before its
// first frame it slides down from just above the visible area to its place in 0.15 seconds
// (the timed sequence "AnimateShowResults").
#include "championship/HeatResultScreens.h"
#include "platform/Component.h"
#include "platform/FieldValue.h"

namespace arc {

class ChampionshipEvent;
class ChampionshipCourseData;
class Text;

class HeatResultScreen : public Component {
public:
    static constexpr float SLIDE_SECONDS = 0.15f;

    // The row template of the classification (templates/championship/StandingsRow).
    Template rowTemplate;

protected:
    void Start() override;
    // The course of the event (its id is the event number), or null.
    static const ChampionshipCourseData* CourseOf(const ChampionshipEvent& event);
    // The label of the object of that name below the screen, or null.
    Text* LabelBelow(const char* name) const;
    GameObject* Below(const char* name) const;
    // Click sound, the music fades out over 0.2 s, and the hub; false if the hub cannot load.
    static bool LeaveToHub();
    // "HeatEndingText" under the heat's time: why a heat that did not finish has the slowest
    // time plus a second, in the colour of its ending; hidden after a finish.
    void ShowEndingReason(HeatEnding ending) const;

private:
    Sequence AnimateShowResults();
    void PlaceAt(float y);
};

}  // namespace arc
