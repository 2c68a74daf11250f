#pragma once
// The challenge race director: runs one race on the current course of the catalogue, from the
// flyover through the countdown, the stops, steering and restarts, to the goal, a crash or a
// quit, and hands the lap to the result panel (ResultHandler on "ResultPanel").
//
// One lives on the race scene "Race" (a retry loads the scene anew and makes a new one); the
// course's scene is loaded on top of it. It registers with RaceDirectorSwitcher as the
// Challenge director when created, and receives the course objects' events, the input surface's
// events and the quit popup's answers through it; collected flags come straight from the flags
// (FlagController::onFlagCollected). Scene objects are found by name before the first frame
// (see RaceHud). Buttons are bound to the On... operations by name in the scene.
//
// The shared mechanics (steering, stop and restart, look-around, zoom, countdown, quitting, the
// result panel's slide) are in RaceControls, RaceSteeringInput, RaceCountdown, RaceQuit and
// RaceResultPanel, which the other directors reuse.
//
// Replays: the operations under "replays and tools" apply what a replay recorded with the same
// guards as the player's own input; while RaceRecorder is recording, every race reports its
// inputs and its end to it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "courses/CourseData.h"
#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "platform/Resources.h"
#include "player/save/CourseLapStatistics.h"
#include "race/IRaceDirector.h"
#include "race/OutOfTurnsWatch.h"
#include "race/RaceControls.h"
#include "race/RaceOutOfTickets.h"
#include "race/RaceReplay.h"
#include "race/RaceReplayPlayer.h"
#include "race/RaceSteeringInput.h"
#include "race/ReplayableDriving.h"

namespace arc {

class RaceRecorder;

class RaceDirector : public Component, public IRaceDirector, public ReplayableDriving<RaceDirector> {
public:
    enum class CarState : int32_t { CourseOverview = 0, AwaitingPlayerStart = 1, Driving = 2, Stopped = 3, Crashed = 4, Finished = 5 };

    static constexpr float touchDampingFactor = RaceSteering::touchDampingFactor;
    static constexpr int arrowIndexForCameraAdjustment = RaceControls::arrowIndexForCameraAdjustment;
    // Courses numbered above this cost a blue ticket per start.
    static constexpr int FREE_COURSES = 3;
    static constexpr float TICKET_MESSAGE_SECONDS = 2.0f;
    static constexpr float TICKET_MESSAGE_FADE = 0.5f;

    RaceDirector();
    ~RaceDirector() override;

    // The director of the loaded race scene, or null.
    static RaceDirector* Instance();

    std::shared_ptr<const CourseData> currentCourseData;
    int32_t turnsLeft = 0;
    int32_t turnsPerformed = 0;
    int32_t flagCounter = 0;
    // The course's midway gate has been passed (only courses that name one need it).
    bool hasPassedMidwayPoint = false;
    CarState carState = CarState::CourseOverview;
    bool shouldInterruptFlyover = false;
    Template startingLightTemplate;
    Template quitRacePopupTemplate;
    Template ticketPopupTemplate;
    Template storeTemplate;
    Template popupRewardTemplate;
    Template popupGeneralMessageTemplate;
    const AudioClip* raceMusic = nullptr;
    const AudioClip* resultMusic = nullptr;

    // Steering value and delay line, look-around mode, the camera references, the scene objects.
    RaceControls controls;
    RaceSteeringInput input;
    RaceOutOfTickets outOfTickets;

    // --- through RaceDirectorSwitcher ---
    void OnInputEvent() override;
    void OnCrossedGoalLine() override;
    void OnCrossedMidwayPoint() override;
    void OnCrashedIntoObstacle() override;
    void OnQuitRaceConfirmed() override;
    void OnQuitRaceDeclined() override;
    CourseCarSetting GetCourseCarSetting() const override;
    std::optional<CameraSetting> GetCourseCameraSetting() const override;
    std::vector<CameraAdjustmentPoint> GetCameraAdjustmentPoints() const;
    // From a flag of the course: one more flag, shown on "FlagsCollectedText".
    void OnFlagCollected();

    // --- buttons ---
    void OnStartStopButtonPressed();
    void OnEyeButtonPressed();
    void OnZoomInButtonPressed();
    void OnZoomOutButtonPressed();
    void OnBackButtonPressed();
    void OnResetCourse();
    void OnMainMenu();
    void OnChooseCourse();

    // --- replays and tools ---
    // Asks to cut the flyover short (as a touch would); only during the flyover.
    void InterruptFlyover() override;
    bool IsBeforeStartButton() const override { return carState == CarState::CourseOverview; }
    // Fixed steps since the scene started, and the one at which the light turned green.
    int64_t FixedStepCount() const override { return fixedStepCount; }
    std::optional<int64_t> GreenLightStep() const override { return greenLightStep; }
    // The race ended with no turn left after the car went full circle (it counts as Crashed).
    bool IsOutOfTurns() const { return outOfTurns; }
    // The finished lap, once the goal was reached.
    const std::optional<CourseLapStatistics>& FinishedLap() const { return finishedLap; }

    // Lap times are kept in hundredths, halves to even.
    static float RoundLapTime(float seconds);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    friend class ReplayableDriving<RaceDirector>;

    void SetUpRace();
    void DeactivateUnusedCourseObjects(const CourseData& data);
    void OnPlayerStoppedCar();
    void OnPlayerStartedCar();
    void StartCountdown();
    void AtGreenLight();
    void ShowResultPanel();
    Sequence ShowTicketUsed(int ticketsLeft);
    // The car's turning since its last start (OutOfTurnsWatch).
    void StartWatchingTurning();
    void OnOutOfTurns();
    void StopHandSwipe() { controls.StopHandSwipe(); }
    Sequence DoCourseFlyover();
    void EndFlyover();
    void Record(ReplayEvent::Kind kind, float value = 0.0f);
    std::string CourseName() const;
    int CourseNumber() const;

    int64_t fixedStepCount = 0;
    std::optional<int64_t> greenLightStep;
    std::optional<CourseLapStatistics> finishedLap;
    OutOfTurnsWatch turningWatch;
    bool outOfTurns = false;
    std::unique_ptr<RaceRecorder> recorder;
};

}  // namespace arc
