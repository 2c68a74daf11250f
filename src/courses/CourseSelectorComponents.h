#pragma once
// The scene-file types of the course selector and its info page.
namespace arc {

// Registers, with their fields and bindable operations:
//   CourseSelectorHandler  courseSelectionTemplate, ticketPopupTemplate, diamondPopupTemplate,
//                          storeTemplate, tutorialCanvasTemplate, popupRewardTemplate,
//                          popupGeneralMessageTemplate; OnContinueLastCourse, OnCourseInfoClosed,
//                          OnCourseConfirmed, OnInfoButtonPressed, OnBackButtonPressed
//   CourseInfoController   unlockSound; OnCheckLeaderboardClicked
//   ChallengePanelController, ChallengeRowController (challengeId), RecordPanelController
//   UnlockCourseButtonController  OnUnlockButtonPressed
//   CourseIconClicker (courseName) OnIconClicked; CourseSelectClicker (courseName) OnSelectClicked
//   CourseNavigationArrowController  isPointingLeft; OnArrowClicked
// Does nothing the second time.
void RegisterCourseSelectorComponents();

}  // namespace arc
