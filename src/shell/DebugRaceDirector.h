#pragma once
// The debug race: a development tool for trying out the courses and the car's handling, on its
// own scene "DebugRace", reached from the title screen's debug row (debug mode only; without
// debug mode the scene sends the player back to the title).
//
// The player picks one of the accepted course scenes from the course panel
// ("CourseSelectPanel"; its buttons are made from the hidden "CourseButtonTemplate"), starts it
// with the starting lights, and then stops, steers and restarts as often as wanted: no turn
// limit, no tickets, no flags (the course's "Flags" group is hidden), no flyover, no result
// screen, nothing saved. Every finish line of the course stays active; each crossing shows the
// time since the green light on "LapText" ("00.00"), and the car drives on. A crash stops the
// car for good; the back button (or the back key) leads back to the title. "TurnsLeftText"
// counts the restarts, "FpsText" shows the frame rate.
//
// The car and camera settings of a course come from the championship catalogue (the first
// championship course of that scene), else from the challenge catalogue (the first course of
// that scene). The mechanics are the shared ones of every race (RaceControls,
// RaceSteeringInput, RaceCountdown in its quiet variant, the camera follower); the buttons make
// no click sounds. Registered as the Debug director with RaceDirectorSwitcher.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "courses/CourseData.h"
#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "race/IRaceDirector.h"
#include "race/RaceControls.h"
#include "race/RaceSteeringInput.h"

namespace arc {

class DebugRaceDirector : public Component, public IRaceDirector {
public:
    enum class CarState : int32_t { AwaitingPlayerStart = 0, Driving = 1, Stopped = 2, Crashed = 3, Finished = 4 };

    static constexpr const char* SCENE_NAME = "DebugRace";
    static constexpr float DEBUG_RADIAL_SPEED = 2.1f;

    // The course scenes the panel offers, in its order.
    static const std::vector<std::string>& AcceptedCourseScenes();

    DebugRaceDirector();
    ~DebugRaceDirector() override;
    static DebugRaceDirector* Instance();

    int32_t turnsPerformed = 0;
    std::optional<CameraSetting> cameraSetting;
    CourseCarSetting carSetting;
    CarState carState = CarState::AwaitingPlayerStart;
    Template startingLightTemplate;
    // The loaded course scene; empty until one is.
    std::string loadedCourse;

    RaceControls controls;
    RaceSteeringInput input;

    // --- through RaceDirectorSwitcher ---
    void OnInputEvent() override;
    void OnCrossedGoalLine() override;
    void OnCrashedIntoObstacle() override;
    CourseCarSetting GetCourseCarSetting() const override { return carSetting; }
    std::optional<CameraSetting> GetCourseCameraSetting() const override { return cameraSetting; }

    // --- buttons ---
    // Only the accepted course scenes, once per visit; anything else logs
    // "Tried to load course error" and changes nothing.
    void LoadCourse(const std::string& scenePath);
    void OnStartStopButtonPressed();
    void OnEyeButtonPressed();
    void OnZoomInButtonPressed();
    void OnZoomOutButtonPressed();
    void OnBackButtonPressed();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MakeCourseButtons();
    void FindCourseSettings(const std::string& scenePath);
    void OnPlayerStoppedCar();
    void OnPlayerStartedCar();
    void AtGreenLight();
    void ShowTurns();
    void PlayOnCar(const char* clipName, bool loop);

    Handle<GameObject> fpsText;
    Handle<GameObject> lapText;
    Handle<GameObject> courseSelectPanel;
    Handle<GameObject> carObject;
};

}  // namespace arc
