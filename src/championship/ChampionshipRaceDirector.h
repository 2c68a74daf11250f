#pragma once
// The championship race director: runs one heat (a qualifying heat or the final) of the current
// event of the championship in progress, on that event's course, and registers its result in the
// progress model exactly once, when the heat ends (finish, crash, or a quit after the green
// light), before any replay or result screen.
//
// It lives on the race scene "ChampionshipRace", with the course's scene loaded on top
// (SceneSwitcher::SwitchToChampionshipCourse), and is reached through RaceDirectorSwitcher as the
// Championship director. The driving is that of every race (RaceControls, RaceSteeringInput,
// RaceCountdown, RaceQuit); what is its own: the heat title, laps counted through the midway
// gate, the heat's turn and lap limits, a clock that starts at the best qualifying time in the
// final, the count-up of the computer drivers' event times before and after the player's final,
// one green ticket at the green light, and the heat result screens (HeatResultScreens.h).
//
// Scene objects, found by name before the first frame: those of RaceHud, and "TextPanel" (a
// CanvasGroup; its first child's label shows the heat title and the replay lines), "LapText",
// "BestText". A new director is made for every heat.
//
// Replays: the IReplayableRace operations apply what a replay recorded with the guards of the
// player's own input. Every heat records its inputs and its end (RaceRecorder); the heats that
// count towards the championship total are kept as its proof (ChampionshipHeatProofs).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "championship/ChampionshipData.h"
#include "championship/HeatResultScreens.h"
#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "platform/Resources.h"
#include "platform/services/Analytics.h"
#include "player/save/ChampionshipStatus.h"
#include "race/IRaceDirector.h"
#include "race/OutOfTurnsWatch.h"
#include "race/RaceControls.h"
#include "race/RaceReplay.h"
#include "race/RaceReplayPlayer.h"
#include "race/RaceSteeringInput.h"
#include "race/ReplayableDriving.h"

namespace arc {

class RaceRecorder;

class ChampionshipRaceDirector : public Component, public IRaceDirector, public ReplayableDriving<ChampionshipRaceDirector> {
public:
    enum class CarState : int32_t {
        CourseOverview = 0,
        PrePlayerResults = 1,
        AwaitingPlayerStart = 2,
        Driving = 3,
        Stopped = 4,
        Crashed = 5,
        PostPlayerResults = 6,
        Finished = 7,
    };

    static constexpr float touchDampingFactor = RaceSteering::touchDampingFactor;
    static constexpr int arrowIndexForCameraAdjustment = RaceControls::arrowIndexForCameraAdjustment;
    // The replays count positions down from here: a field of seven computer drivers and the player.
    static constexpr int FIELD_SIZE = 8;
    // A heat that crashed, was quit or ran out of turns is this much slower than the slowest
    // computer driver.
    static constexpr float CRASH_PENALTY = 1.0f;
    static constexpr int FINAL_HEAT_AS_INT = 4;
    // How the heat ended, once its result is registered.
    using HeatEnding = arc::HeatEnding;

    ChampionshipRaceDirector();
    ~ChampionshipRaceDirector() override;

    // The director of the running heat, or null.
    static ChampionshipRaceDirector* Instance();

    const ChampionshipCourseData* currentCourseData = nullptr;
    std::shared_ptr<const ChampionshipData> currentChampionshipData;
    ChampionshipStatus* currentChampionshipStatus = nullptr;
    std::shared_ptr<ChampionshipEvent> currentEvent;
    bool isQualifyingHeat = true;
    int heatNumber = -1;
    int32_t turnsLeft = 0;
    int32_t turnsPerformed = 0;
    int numberOfLaps = 1;
    int currentLap = 1;
    bool hasPassedMidwayPoint = false;
    float roundedLapTime = -1.0f;
    float bestTimeSoFar = -1.0f;
    CarState carState = CarState::CourseOverview;
    bool shouldInterruptFlyover = false;
    Template startingLightTemplate;
    Template qualResultTemplate;
    Template finalResultsTemplate;
    Template quitRacePopupTemplate;
    const AudioClip* raceMusic = nullptr;
    const AudioClip* resultMusic = nullptr;

    // Steering value and delay line, look-around mode, camera references, the shared HUD objects.
    RaceControls controls;
    RaceSteeringInput input;

    // --- through RaceDirectorSwitcher ---
    void OnInputEvent() override;
    void OnCrossedGoalLine() override;
    void OnCrossedMidwayPoint() override;
    void OnCrashedIntoObstacle() override;
    void OnQuitRaceConfirmed() override;
    void OnQuitRaceDeclined() override;
    // From the handler's current course, so that the car and camera find them before this
    // director's first frame.
    CourseCarSetting GetCourseCarSetting() const override;
    std::optional<CameraSetting> GetCourseCameraSetting() const override;

    // --- buttons ---
    void OnStartStopButtonPressed();
    void OnEyeButtonPressed();
    void OnZoomInButtonPressed();
    void OnZoomOutButtonPressed();
    void OnBackButtonPressed();

    // heatNumber in a qualifying heat, 4 in the final.
    int GetHeatAsInt() const { return isQualifyingHeat ? heatNumber : FINAL_HEAT_AS_INT; }
    bool IsQualifyingHeat() const { return isQualifyingHeat; }
    // The heat's result has been registered (finish, crash, or a quit after the green light).
    bool HasRegisteredResult() const { return ending != HeatEnding::None; }
    HeatEnding GetHeatEnding() const { return ending; }
    // A quit now would register the heat (past the green light, no result yet): the quit
    // question says so.
    bool QuitWouldCount() const;

    // --- replays and tools ---
    // Cuts the flyover short, or the replay of the others' times before the final (as a tap would).
    void InterruptFlyover() override;
    bool IsBeforeStartButton() const override {
        return carState == CarState::CourseOverview || carState == CarState::PrePlayerResults;
    }
    int64_t FixedStepCount() const override { return fixedStepCount; }
    std::optional<int64_t> GreenLightStep() const override { return greenLightStep; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    friend class ReplayableDriving<ChampionshipRaceDirector>;

    void SetUpHeat();
    void FindHeatObjects();
    void DeactivateUnusedCourseObjects(const ChampionshipCourseData& course);
    void OnPlayerStoppedCar();
    void OnPlayerStartedCar();
    void StartCountdown();
    void AtGreenLight();
    void BeginAwaitingStart();
    void FinishHeat();
    // A crash, or a full circle with no turn left: the heat ends with the penalty time.
    void EndFailedHeat(HeatEnding how);
    // The time of a heat that did not finish, registered; the final goes on to the next event.
    void RegisterFailedHeat();
    void StartWatchingTurning();
    void EndOfHeatDisplay();
    void DisplayResultPanel();
    void ChangeMusicToResultMusic();
    void OnInterruptPreFinalHeatResults();
    void OnInterruptPostFinalHeatResults();
    Sequence DoCourseFlyover();
    Sequence PreFinalHeatResults();
    Sequence PostFinalHeatResults();
    Sequence ShowDriverResult(const DriverResult& qualified, int position);
    Sequence FadeOutTextPanel();
    void ShowText(const std::string& text);
    void ShowTextPanel(bool shown);
    void SetLapText();
    void ShowBestTime(float time);
    // The computer drivers who qualified slower than the player (they start before the player's
    // final), slowest first; the others, slowest first.
    std::vector<DriverResult> DriversBeforePlayer() const;
    std::vector<DriverResult> DriversAfterPlayer() const;
    void Record(ReplayEvent::Kind kind, float value = 0.0f);
    // Hands the heat's replay to the championship total's proof (ChampionshipHeatProofs), once
    // its result is registered.
    void KeepHeatReplay();
    std::string CourseId() const;
    AnalyticsData HeatData() const;

    Handle<GameObject> textPanel;
    Handle<GameObject> lapText;
    Handle<GameObject> bestTimeText;
    HeatEnding ending = HeatEnding::None;
    OutOfTurnsWatch turningWatch;
    float bestQualifyingTime = -1.0f;
    int64_t fixedStepCount = 0;
    std::optional<int64_t> greenLightStep;
    std::unique_ptr<RaceRecorder> recorder;
};

}  // namespace arc
