#include "courses/CourseSelectorComponents.h"

#include "courses/CourseInfoController.h"
#include "courses/CourseInfoPanels.h"
#include "courses/CourseSelectorButtons.h"
#include "courses/CourseSelectorHandler.h"
#include "platform/ComponentRegistry.h"
#include "presentation/AssistantComponents.h"

namespace arc {

void RegisterCourseSelectorComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // Registering again would orphan the types of components already built.
    if (registry.Find("CourseSelectorHandler")) return;
    RegisterAssistantComponents();
    registry.Register<CourseSelectorHandler>("CourseSelectorHandler")
        .Field("courseSelectionTemplate", &CourseSelectorHandler::courseSelectionTemplate)
        .Field("ticketPopupTemplate", &CourseSelectorHandler::ticketPopupTemplate)
        .Field("diamondPopupTemplate", &CourseSelectorHandler::diamondPopupTemplate)
        .Field("storeTemplate", &CourseSelectorHandler::storeTemplate)
        .Field("tutorialCanvasTemplate", &CourseSelectorHandler::tutorialCanvasTemplate)
        .Field("popupRewardTemplate", &CourseSelectorHandler::popupRewardTemplate)
        .Field("popupGeneralMessageTemplate", &CourseSelectorHandler::popupGeneralMessageTemplate)
        .Field("questionPopupTemplate", &CourseSelectorHandler::questionPopupTemplate)
        .Operation("OnContinueLastCourse", &CourseSelectorHandler::OnContinueLastCourse)
        .Operation("OnCourseInfoClosed", &CourseSelectorHandler::OnCourseInfoClosed)
        .Operation("OnCourseConfirmed", &CourseSelectorHandler::OnCourseConfirmed)
        .Operation("OnInfoButtonPressed", &CourseSelectorHandler::OnInfoButtonPressed)
        .Operation("OnBackButtonPressed", &CourseSelectorHandler::OnBackButtonPressed);
    registry.Register<CourseInfoController>("CourseInfoController")
        .Field("unlockSound", &CourseInfoController::unlockSound)
        .Operation("OnCheckLeaderboardClicked", &CourseInfoController::OnCheckLeaderboardClicked);
    registry.Register<ChallengePanelController>("ChallengePanelController");
    registry.Register<ChallengeRowController>("ChallengeRowController").Field("challengeId", &ChallengeRowController::challengeId);
    registry.Register<RecordPanelController>("RecordPanelController");
    registry.Register<UnlockCourseButtonController>("UnlockCourseButtonController")
        .Operation("OnUnlockButtonPressed", &UnlockCourseButtonController::OnUnlockButtonPressed);
    registry.Register<CourseIconClicker>("CourseIconClicker")
        .Field("courseName", &CourseIconClicker::courseName)
        .Operation("OnIconClicked", &CourseIconClicker::OnIconClicked);
    registry.Register<CourseSelectClicker>("CourseSelectClicker")
        .Field("courseName", &CourseSelectClicker::courseName)
        .Operation("OnSelectClicked", &CourseSelectClicker::OnSelectClicked);
    registry.Register<CourseNavigationArrowController>("CourseNavigationArrowController")
        .Field("isPointingLeft", &CourseNavigationArrowController::isPointingLeft)
        .Operation("OnArrowClicked", &CourseNavigationArrowController::OnArrowClicked);
}

}  // namespace arc
