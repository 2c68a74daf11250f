#include "championship/QualHeatResultHandler.h"

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipRows.h"
#include "platform/ui/Text.h"
#include "player/save/ChampionshipEvent.h"
#include "presentation/Language.h"
#include "presentation/UtilHelper.h"

namespace arc {

void QualHeatResultHandler::Awake() {
    resultTextTitle = LabelBelow("ResultTextTitle");
    timeText = LabelBelow("TimeText");
    qualificationStandings = Below("QualificationStandings");
}

void QualHeatResultHandler::ShowQualificationResult(int heatNumber, float raceResultTime,
                                                    const ChampionshipEvent& currentEvent) {
    const Language& language = Language::Instance();
    ChampionshipRows::SetText(resultTextTitle.Get(), language.GetPhrase("QUAL_HEAT_BUTTON", std::to_string(heatNumber)));
    ChampionshipRows::SetText(timeText.Get(), UtilHelper::FloatToRaceTime(raceResultTime));
    if (const ChampionshipCourseData* course = CourseOf(currentEvent))
        ChampionshipRows::SetText(LabelBelow("CourseNameText"), course->GetTranslatedName());

    GameObject* list = qualificationStandings.Get();
    if (!list) return;
    const std::vector<DriverResult> classification = currentEvent.GetQualifyingResults();
    for (size_t i = 0; i < classification.size(); ++i) {
        GameObject* row = ChampionshipRows::Row(*list, i + 1, rowTemplate);
        if (!row) break;
        const DriverResult& entry = classification[i];
        ChampionshipRows::SetRow(*row, std::to_string(i + 1), language.GetPhrase(entry.driverId),
                                 UtilHelper::FloatToRaceTime(entry.result));
        if (entry.driverId == ChampionshipEvent::DRIVER_PLAYER) ChampionshipRows::Highlight(*row);
    }
}

void QualHeatResultHandler::OnNextButton() {
    if (leaving) return;  // one way out, however often it is pressed before the hub loads
    leaving = LeaveToHub();
}

}  // namespace arc
