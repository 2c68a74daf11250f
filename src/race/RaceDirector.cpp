#include "race/RaceDirector.h"

#include <cmath>

#include "courses/CourseHandler.h"
#include "courses/CourseStatisticHandler.h"
#include "courses/ResultHandler.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Text.h"
#include "player/TicketHandler.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/UiUtil.h"
#include "race/CarFollower.h"
#include "race/CourseFlyoverHandler.h"
#include "race/FlagController.h"
#include "race/RaceCountdown.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/RaceQuit.h"
#include "race/RaceRecorder.h"
#include "race/RaceResultPanel.h"
#include "race/UiTimer.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
RaceDirector* instance = nullptr;

// Sequences are stopped and queried by the name they were started under, so both sides must use
// the same constant.
constexpr const char* DO_COURSE_FLYOVER = "DoCourseFlyover";
constexpr const char* SHOW_START_COUNTDOWN = "ShowStartCountdown";
constexpr const char* ANIMATE_START_BUTTON = "AnimateStartButton";
constexpr const char* SHOW_RESULT_PANEL = "ShowResultPanelAlt";
constexpr float MENU_MUSIC_FADE = 0.2f;

AudioHandler* Audio() { return AudioHandler::Instance(); }

void Click() {
    if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
}

void FadeOutMusic() {
    if (AudioHandler* audio = Audio()) audio->StopMusicAndFadeOut(MENU_MUSIC_FADE);
}

// A plain function, so that the flag hook can hold it and OnDestroy can compare it by address. It
// looks the director up at each call and drops the flag when there is none.
void FlagCollected() {
    if (RaceDirector* director = RaceDirector::Instance()) director->OnFlagCollected();
}

// Every child of the group but the one of that name goes; no name: every child.
void KeepOnlyChild(GameObject* group, const std::optional<std::string>& name) {
    if (!group) return;
    for (size_t i = 0; i < group->ChildCount(); ++i) {
        GameObject* child = group->Child(i);
        // The named child is left as the scene has it, not switched on; a name that no child bears
        // switches the whole group off.
        if (!name || child->Name() != *name) child->SetActive(false);
    }
}
}  // namespace

// Members are built in the order the header declares them, not in the order written here: the
// templates come before outOfTickets, and controls before input. Reordering the declarations could
// hand over objects that are not yet constructed.
RaceDirector::RaceDirector()
    : controls(*this),
      input(controls),
      outOfTickets(ticketPopupTemplate, storeTemplate, popupRewardTemplate, popupGeneralMessageTemplate) {}

// Defined here and not in the header because destroying the recorder needs the full RaceRecorder
// type, which the header only declares.
RaceDirector::~RaceDirector() {
    if (instance == this) instance = nullptr;
}

RaceDirector* RaceDirector::Instance() { return instance; }

void RaceDirector::Awake() {
    instance = this;
    controls.isLookAroundMode = false;
    RaceDirectorSwitcher::Instance().Register(RaceDirectorSwitcher::RaceType::Challenge, this);
    FlagController::onFlagCollected = &FlagCollected;
}

void RaceDirector::OnDestroy() {
    RaceDirectorSwitcher::Instance().Unregister(this);
    if (FlagController::onFlagCollected == &FlagCollected) FlagController::onFlagCollected = nullptr;
    recorder.reset();
    // Cleared only if it is still this director, so that an old one destroyed after a new one has
    // awoken leaves the new one in place.
    if (instance == this) instance = nullptr;
}

void RaceDirector::Start() {
    Time::SetTargetFrameRate(60);
    currentCourseData = CourseHandler::Instance().GetCurrentCourseData();
    if (!currentCourseData) {
        Debug::LogError("RaceDirector: no current course; the race cannot start");
        return;
    }
    SetUpRace();
    recorder = std::make_unique<RaceRecorder>(CourseName());
    if (AudioHandler* audio = Audio()) audio->PlayMusic(AudioHandler::MusicClip::RaceMusic, raceMusic, 1.0f, 1323000);
    StartSequence(DO_COURSE_FLYOVER, DoCourseFlyover());
    Analytics::Instance().LevelStart(CourseName());
}

// Needs currentCourseData to be set. Brings the counters, the state and the HUD to their values
// for the flyover.
void RaceDirector::SetUpRace() {
    turnsLeft = currentCourseData->maxTurns;
    shouldInterruptFlyover = false;
    carState = CarState::CourseOverview;
    controls.steering.Reset();
    turnsPerformed = 0;
    flagCounter = 0;
    hasPassedMidwayPoint = false;
    RaceHud& hud = controls.hud;
    // Has to come before the lines below, which work on the objects it finds.
    hud.FindAll();
    RaceHud::Show(hud.directionArrow, false);
    RaceHud::Show(hud.swipeHand, false);
    if (GameObject* panel = hud.resultPanel.Get()) {
        UiUtil::RectTransformToFullscreen(*panel);
        panel->SetActive(false);
    }
    RaceHud::Show(hud.eyeImage, false);
    if (Text* label = hud.Label(hud.turnsLeftText)) label->text = std::to_string(turnsLeft);
    controls.ShowStartStopIcon(false);
    controls.EnableLookAroundButton(false);
    DeactivateUnusedCourseObjects(*currentCourseData);
}

// A course that names no flags or no finish line has every child of that group switched off, while
// one that names no midway gate leaves the midway group as it is.
void RaceDirector::DeactivateUnusedCourseObjects(const CourseData& data) {
    KeepOnlyChild(controls.hud.flagObjects.Get(), data.flagObjectName);
    KeepOnlyChild(controls.hud.finishlineObjects.Get(), data.finishlineObjectName);
    if (data.midwayPointObjectName) KeepOnlyChild(controls.hud.midwayPointObjects.Get(), data.midwayPointObjectName);
}

void RaceDirector::OnCrossedMidwayPoint() {
    if (carState == CarState::Crashed || carState == CarState::Finished) return;
    // Newly past the gate, a circling car may still reach the line on its next round.
    if (!hasPassedMidwayPoint) StartWatchingTurning();
    hasPassedMidwayPoint = true;
}

void RaceDirector::Update() {
    if (carState == CarState::Stopped) input.FlushRestingFinger();
    RaceControls::CaptureScreenshotWhileHeld(Key::RightAlt, Key::RightControl);
    controls.UpdateZoomButtons();
}

void RaceDirector::FixedUpdate() {
    ++fixedStepCount;
    if (carState == CarState::Driving && turningWatch.Step(controls.CarRotationRadians(), turnsLeft)) OnOutOfTurns();
}

void RaceDirector::StartWatchingTurning() { turningWatch.Restart(controls.CarRotationRadians()); }

void RaceDirector::OnOutOfTurns() {
    controls.HaltCar();
    carState = CarState::Crashed;
    outOfTurns = true;
    ShowResultPanel();
    if (GameObject* panel = controls.hud.resultPanel.Get())
        if (auto* result = panel->GetComponent<ResultHandler>())
            result->ShowFailedResult(*currentCourseData, ResultHandler::Ending::OutOfTurns);
    Record(ReplayEvent::Kind::OutOfTurns);
    Analytics::Instance().LevelFail(CourseName());
}

void RaceDirector::OnInputEvent() {
    switch (carState) {
        case CarState::CourseOverview:
            if (RaceSteeringInput::SkipAsked()) InterruptFlyover();
            break;
        case CarState::AwaitingPlayerStart:
            input.DragInLookAround();
            if (!Input::TouchSupported() && Input::GetButtonDown("Drive")) controls.PressStartStopButton();  // Return at the pulsing button
            break;
        case CarState::Driving:
            if (RaceSteeringInput::StopAsked() && turnsLeft > 0) OnPlayerStoppedCar();
            break;
        case CarState::Stopped:
            if (input.OnStoppedInput()) OnPlayerStartedCar();
            break;
        case CarState::Crashed:
        case CarState::Finished: break;
    }
}

// One button serves four states: it skips the flyover, starts the countdown, stops the car or
// restarts it. After the race has ended a press only clicks.
void RaceDirector::OnStartStopButtonPressed() {
    Click();
    switch (carState) {
        case CarState::CourseOverview: InterruptFlyover(); break;
        case CarState::AwaitingPlayerStart: StartCountdown(); break;
        // The button is disabled once no turn is left.
        case CarState::Driving: OnPlayerStoppedCar(); break;
        case CarState::Stopped: OnPlayerStartedCar(); break;
        case CarState::Crashed:
        case CarState::Finished: break;
    }
}

// Checks nothing itself: its callers see to it that the car is driving and that a turn is left.
void RaceDirector::OnPlayerStoppedCar() {
    controls.StopCar(true);
    carState = CarState::Stopped;
    Record(ReplayEvent::Kind::Stop);
}

void RaceDirector::OnPlayerStartedCar() {
    Record(ReplayEvent::Kind::Steer, controls.steering.turnValue);
    controls.RestartCar(true);
    carState = CarState::Driving;
    StartWatchingTurning();
    --turnsLeft;
    ++turnsPerformed;
    controls.ShowTurnUsed(turnsLeft);
    Record(ReplayEvent::Kind::Go);
}

void RaceDirector::OnCrossedGoalLine() {
    // One lap: the first crossing ends the race, and nothing after a crash counts.
    if (!currentCourseData || carState == CarState::Crashed || carState == CarState::Finished) return;
    // A course with a midway gate: the line counts only once the lap has been driven past it.
    if (currentCourseData->midwayPointObjectName && !hasPassedMidwayPoint) return;
    controls.HaltCar();
    carState = CarState::Finished;
    const UiTimer* timer = controls.hud.uiTimer.Get();
    const float time = RoundLapTime(timer ? timer->GetElapsedTime() : 0.0f);
    const CourseLapStatistics lap(time, turnsPerformed, flagCounter);
    finishedLap = lap;
    const auto statistics = CourseStatisticHandler::Instance().GetStatisticsForCourse(CourseName());
    const size_t cleared = GetClearedChallengesInLap(*statistics, lap).size();
    Record(ReplayEvent::Kind::Finish, time);
    ShowResultPanel();
    if (GameObject* panel = controls.hud.resultPanel.Get())
        if (auto* result = panel->GetComponent<ResultHandler>()) {
            // The lap's proof for its leaderboard score.
            result->SetLapReplay(recorder ? recorder->Replay().Write() : std::string());
            result->ShowCourseResult(*currentCourseData, lap, statistics);
        }
    Analytics::Instance().LevelComplete(CourseName(), {{"clearedChallenges", static_cast<int>(cleared)},
                                                       {"time", time},
                                                       {"turns", turnsPerformed},
                                                       {"flags", flagCounter}});
}

void RaceDirector::OnCrashedIntoObstacle() {
    if (!currentCourseData || carState == CarState::Crashed || carState == CarState::Finished) return;
    controls.HaltCar();
    carState = CarState::Crashed;
    if (AudioHandler* audio = Audio()) audio->PlaySoundEffect(Resources::GetAudioClip("metal_med_impact_02"), 1.0f);
    ShowResultPanel();
    if (GameObject* panel = controls.hud.resultPanel.Get())
        if (auto* result = panel->GetComponent<ResultHandler>())
            result->ShowFailedResult(*currentCourseData, ResultHandler::Ending::Crashed);
    Record(ReplayEvent::Kind::Crash);
    Analytics::Instance().LevelFail(CourseName());
}

// Shared by the goal, the crash and a quit in mid-race. It only shows the panel and starts its
// slide; the caller has already moved carState to an ended state and fills the panel through
// ResultHandler afterwards.
void RaceDirector::ShowResultPanel() {
    RaceHud::Show(controls.hud.statusPanel, false);
    RaceHud::Show(controls.hud.buttonPanel, false);
    RaceHud::Show(controls.hud.resultPanel, true);
    RaceResultPanel::ChangeMusicToResultMusic(resultMusic);
    StartSequence(SHOW_RESULT_PANEL, RaceResultPanel::ShowResultPanelAlt(controls.hud.resultPanel));
}

Sequence RaceDirector::DoCourseFlyover() {
    CourseFlyoverHandler& flyovers = CourseFlyoverHandler::Instance();
    const std::string name = CourseName();
    CarFollower* follower = controls.hud.carFollower.Get();
    const auto& setting = currentCourseData->cameraSetting;
    // A retry of the course that was flown over last skips the flight and goes on to EndFlyover
    // after one frame.
    if (name == flyovers.GetLastChallengeFlyoverId()) {
        co_await NextFrame();
    } else {
        // Remembered before the flight, so a flyover that is cut short also counts as seen.
        // Without a camera follower or a camera setting there is no flight at all.
        flyovers.SetLastChallengeFlyoverId(name);
        if (follower && setting)
            co_await follower->DoCourseFlyover(*setting, currentCourseData->flyoverPoints, shouldInterruptFlyover);
    }
    EndFlyover();
}

// The one place where the race leaves CourseOverview for AwaitingPlayerStart, whether the flyover
// was flown, cut short or left out.
void RaceDirector::EndFlyover() {
    controls.EnableLookAroundButton(true);
    carState = CarState::AwaitingPlayerStart;
    controls.ShowStartStopLabel(false);
    controls.ShowPlayIcon();
    controls.StartStartButtonPulse();
}

void RaceDirector::StartCountdown() {
    // The button is disabled for the countdown; a second press must not start another.
    if (IsSequenceRunning(SHOW_START_COUNTDOWN)) return;
    Record(ReplayEvent::Kind::Start);
    // carState stays AwaitingPlayerStart until the callback runs at green. A quit during the
    // countdown therefore leaves for the course selector and shows no failed result.
    StartSequence(SHOW_START_COUNTDOWN,
                  RaceCountdown::ShowStartCountdown(controls, startingLightTemplate, [this] { AtGreenLight(); }));
}

void RaceDirector::AtGreenLight() {
    if (CourseNumber() > FREE_COURSES) {
        TicketHandler& tickets = TicketHandler::Instance();
        tickets.UseChallengeTicket();
        StartSequence("ShowTicketUsed", ShowTicketUsed(tickets.GetNumberOfChallengeTickets()));
    }
    controls.GoAtGreenLight(true);
    carState = CarState::Driving;
    StartWatchingTurning();
    controls.EnableStartStopButton(true);
    greenLightStep = fixedStepCount;
    Record(ReplayEvent::Kind::Green);
}

// "1 blue ticket used: 19 left", shown for two seconds and then faded out over half a second.
Sequence RaceDirector::ShowTicketUsed(int ticketsLeft) {
    GameObject* object = World::Current().Find("TicketUsedText");
    Text* label = object ? object->GetComponent<Text>() : nullptr;
    if (!label) co_return;
    const Handle<GameObject> shown(object);
    label->text = Language::Instance().GetPhrase("TICKET_USED_TEXT", std::to_string(ticketsLeft));
    const Color color = label->color;
    object->SetActive(true);
    co_await WaitSeconds(TICKET_MESSAGE_SECONDS);
    for (int step = 1; step <= 10 && shown; ++step) {
        label->color = color.WithAlpha(color.a * (1.0f - static_cast<float>(step) / 10.0f));
        co_await WaitSeconds(TICKET_MESSAGE_FADE / 10.0f);
    }
    if (shown) {
        object->SetActive(false);
        label->color = color;
    }
}

void RaceDirector::OnResetCourse() {
    // Only checks that a ticket is there; the new race spends it at its own green light. With no
    // tickets, course 4 opens the popup while course 3 is loaded again.
    if (TicketHandler::Instance().GetNumberOfChallengeTickets() <= 0 && CourseNumber() > FREE_COURSES) {
        outOfTickets.OpenOutOfTicketsPopup();
        return;
    }
    Click();
    FadeOutMusic();
    SceneSwitcher::Instance().SwitchToCourse(CourseName());
}

void RaceDirector::OnMainMenu() {
    Click();
    FadeOutMusic();
    SceneSwitcher::Instance().SwitchToMainMenu();
}

void RaceDirector::OnChooseCourse() {
    Click();
    FadeOutMusic();
    SceneSwitcher::Instance().SwitchToCourseSelector();
}

void RaceDirector::OnEyeButtonPressed() {
    Click();
    controls.ToggleLookAround(carState == CarState::AwaitingPlayerStart);
}

void RaceDirector::OnZoomInButtonPressed() {
    Click();
    controls.PressZoomIn();
}

void RaceDirector::OnZoomOutButtonPressed() {
    Click();
    controls.PressZoomOut();
}

void RaceDirector::OnBackButtonPressed() { RaceQuit::OpenQuitPopup(quitRacePopupTemplate, controls.hud.canvas.Get()); }

void RaceDirector::OnQuitRaceDeclined() { RaceQuit::Decline(); }

void RaceDirector::OnQuitRaceConfirmed() {
    RaceQuit::Resume();
    // The race has already ended: there is no second result.
    if (!currentCourseData || carState == CarState::Crashed || carState == CarState::Finished) return;
    Record(ReplayEvent::Kind::Quit);
    if (carState > CarState::AwaitingPlayerStart) {
        controls.HaltCar();
        carState = CarState::Crashed;
        StopSequence(ANIMATE_START_BUTTON);
        StopSequence(DO_COURSE_FLYOVER);
        StopSequence(SHOW_START_COUNTDOWN);
        StopHandSwipe();
        RaceQuit::DestroyStartLightPanel();
        ShowResultPanel();
        Click();
        if (GameObject* panel = controls.hud.resultPanel.Get())
            if (auto* result = panel->GetComponent<ResultHandler>())
                result->ShowFailedResult(*currentCourseData, ResultHandler::Ending::Quit);
    } else {
        Click();
        FadeOutMusic();
        SceneSwitcher::Instance().SwitchToCourseSelector();
    }
    Analytics::Instance().LevelQuit(CourseName());
}

void RaceDirector::OnFlagCollected() {
    ++flagCounter;
    if (Text* label = controls.hud.Label(controls.hud.flagsCollectedText)) label->text = std::to_string(flagCounter);
}

// Without a course this and the two getters below answer with a default or empty value, so they
// can be called before Start has run.
CourseCarSetting RaceDirector::GetCourseCarSetting() const {
    return currentCourseData ? currentCourseData->carSetting : CourseCarSetting{};
}

std::optional<CameraSetting> RaceDirector::GetCourseCameraSetting() const {
    return currentCourseData ? currentCourseData->cameraSetting : std::nullopt;
}

std::vector<CameraAdjustmentPoint> RaceDirector::GetCameraAdjustmentPoints() const {
    return currentCourseData ? currentCourseData->cameraAdjustmentPoints : std::vector<CameraAdjustmentPoint>{};
}

void RaceDirector::InterruptFlyover() {
    // The second test keeps repeated touches from recording the skip more than once.
    if (carState != CarState::CourseOverview || shouldInterruptFlyover) return;
    // Only raises the flag; the state moves on in EndFlyover, once the flyover sequence gets
    // there.
    shouldInterruptFlyover = true;
    Record(ReplayEvent::Kind::Skip);
}

// Rounds to hundredths in double: 0.125 s gives 12.5, which goes to 12 and so 0.12, while 0.375 s
// gives 37.5, which goes to 38 and so 0.38.
float RaceDirector::RoundLapTime(float seconds) {
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<float>(std::nearbyint(static_cast<double>(seconds) * 100.0) / 100.0);
}

// Does nothing when the race is not being recorded, so callers need not check.
void RaceDirector::Record(ReplayEvent::Kind kind, float value) {
    if (recorder) recorder->Record(fixedStepCount, kind, value);
}

std::string RaceDirector::CourseName() const {
    return currentCourseData ? currentCourseData->name.value_or("") : std::string();
}

// Gives 0 without a course, which counts as a free course in the ticket checks.
int RaceDirector::CourseNumber() const { return currentCourseData ? currentCourseData->NumberValue() : 0; }

}  // namespace arc
