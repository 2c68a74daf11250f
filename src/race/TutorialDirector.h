#pragma once
// The tutorial race director, on the race scene "TutorialRace" with the course scene "tutorial"
// on top (SceneSwitcher::SwitchToTutorial sets the race type Tutorial and loads both).
//
// The player first sees the menu ("TutorialMenuCanvas"): the guided tutorial, free practice on
// the tutorial course, or back to the main menu. The guided tutorial is fourteen text steps
// (tutorialStep 1 to 14) that unlock the controls one by one; at step 7 the car drives straight
// into the tyre wall ahead of the start and cannot be stopped; at step 10 the player stops the
// car (a tap on the race, the start/stop button, or "Stop" held), at step 11 aims the arrow with
// the car standing at the start. Step 15 is the final race, which ends the tutorial at the
// finish line (step 16) and pays 50 diamonds the first time on a save. Crashes and finishes
// outside the final race ask whether to keep practicing; so does a run whose car has gone full
// circle with no turn left (it would never reach the line).
//
// The race mechanics are the challenge race's (RaceControls, RaceSteeringInput, RaceCountdown,
// RaceQuit, the camera follower); this director adds the steps around them. It has no flyover,
// timer, flags, tickets, records or result panel. It registers with RaceDirectorSwitcher as the
// Tutorial director when created and answers the car and camera settings, which are its own.
// Buttons are bound by name in the scene; the menu, the keep-practicing answers and the text
// canvas's next button are bound in code.
//
// The texts of each step are "TUTORIAL_TEXT_<n>" under the headline "TUTORIAL_HEADLINE" with
// "(n / 14)"; where the touch gesture and the desktop keys differ, a player without touch reads
// "TUTORIAL_TEXT_<n>_DESKTOP" instead (TutorialSteps says which steps have one).
#include <cstdint>
#include <optional>
#include <string>

#include "courses/CourseData.h"
#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "platform/Resources.h"
#include "race/IRaceDirector.h"
#include "race/OutOfTurnsWatch.h"
#include "race/RaceControls.h"
#include "race/RaceSteeringInput.h"
#include "race/TutorialCanvas.h"

namespace arc {

class TutorialDirector : public Component, public IRaceDirector {
public:
    enum class CarState : int32_t { AwaitingPlayerStart = 0, Driving = 1, Stopped = 2, Crashed = 3, Finished = 4 };

    static constexpr float touchDampingFactor = RaceSteering::touchDampingFactor;
    static constexpr int arrowIndexForCameraAdjustment = RaceControls::arrowIndexForCameraAdjustment;
    static constexpr int32_t TURNS = 10;
    static constexpr int32_t GUIDED_STEPS = 14;
    static constexpr int32_t FINAL_RACE_STEP = 15;
    static constexpr int32_t FINISHED_STEP = 16;
    static constexpr int REWARD_DIAMONDS = 50;

    TutorialDirector();
    ~TutorialDirector() override;

    // The director of the loaded tutorial scene, or null.
    static TutorialDirector* Instance();

    int32_t turnsLeft = TURNS;
    int32_t turnsPerformed = 0;
    CourseCarSetting courseCarSetting;
    CameraSetting courseCameraSetting{-0.5f, -1.0f, -8.0f, -9.0f, 7.0f, 10.0f};
    CarState carState = CarState::AwaitingPlayerStart;
    // 0 menu and free practice; 1 to 14 the guided steps; 15 the final race; 16 finished.
    int32_t tutorialStep = 0;
    Template startingLightTemplate;
    Template quitRacePopupTemplate;
    Template tutorialCanvasTemplate;
    Template keepPracticingPopupTemplate;
    Template popupRewardTemplate;
    const AudioClip* raceMusic = nullptr;

    RaceControls controls;
    RaceSteeringInput input;
    TutorialCanvas tutorialCanvas;  // the shown text canvas (tutorialCanvasInstance)
    Handle<GameObject> keepPracticingPopupInstance;

    // --- through RaceDirectorSwitcher ---
    void OnInputEvent() override;
    void OnCrossedGoalLine() override;
    void OnCrashedIntoObstacle() override;
    void OnQuitRaceConfirmed() override;
    void OnQuitRaceDeclined() override;
    CourseCarSetting GetCourseCarSetting() const override { return courseCarSetting; }
    std::optional<CameraSetting> GetCourseCameraSetting() const override { return courseCameraSetting; }

    // --- buttons ---
    void OnStartStopButtonPressed();
    void OnEyeButtonPressed();
    void OnZoomInButtonPressed();
    void OnZoomOutButtonPressed();
    void OnBackButtonPressed();
    void OnFullTutorialSelected();
    void OnPlayAroundSelected();
    void OnQuitSelected();
    void OnNextTutorialStepPressed();
    void OnTutorialCrashedNextPressed();
    void OnTutorialFinishedNextPressed();
    void OnKeepPracticingYesPressed();
    void OnKeepPracticingNoPressed();

    // --- replays and tests ---
    // Stops the car as a tap would: only while driving with a turn left.
    void RequestStop();
    // Restarts the car as the "Drive" button would: only while stopped.
    void RequestRestart();
    // Sets the steering value (clamped) as a steering step would: while stopped, or at step 11.
    void SteerTo(float turnValue);
    int64_t FixedStepCount() const { return fixedStepCount; }
    // The fixed step at which the light of the latest run turned green.
    std::optional<int64_t> GreenLightStep() const { return greenLightStep; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void FindSceneObjects();
    void OnPlayerStoppedCar();
    void OnPlayerStartedCar();
    void StartCountdown();
    void AtGreenLight();
    void OnAwaitingStartInput(bool touch);
    void OnBackKey();
    void AdvanceFrom(int32_t step);
    void ShowStepTexts(int32_t step);
    void ShowEndTexts(const char* textId);
    void PrepareForRaceStart();
    void DisplayKeepPracticingPopup(const char* headlineId);
    // The run ends before the line: a crash, or out of turns (OutOfTurnsWatch).
    void EndRunShort(bool outOfTurns);
    void StartWatchingTurning() { turningWatch.Restart(controls.CarRotationRadians()); }
    void CrashSound();
    void LeaveLookAround();
    void EnableBackButton(bool enabled) { RaceHud::EnableButton(backButton, enabled); }
    void EnableZoomButtons(bool enabled);
    void ShowHand(bool shown);
    static void Click();
    static void BackClick();
    static std::string Phrase(const std::string& id);

    Handle<GameObject> tutorialMenuCanvas;
    Handle<GameObject> backButton;
    Handle<GameObject> handImage;
    int64_t fixedStepCount = 0;
    std::optional<int64_t> greenLightStep;
    OutOfTurnsWatch turningWatch;
};

}  // namespace arc
