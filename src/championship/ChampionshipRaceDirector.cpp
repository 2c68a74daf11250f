#include "championship/ChampionshipRaceDirector.h"

#include <algorithm>

#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipHeatProofs.h"
#include "championship/HeatResultScreens.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "presentation/AutoTranslator.h"
#include "player/TicketHandler.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/UtilHelper.h"
#include "race/CarFollower.h"
#include "race/CourseFlyoverHandler.h"
#include "race/RaceCountdown.h"
#include "race/RaceDirector.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/RaceQuit.h"
#include "race/RaceRecorder.h"
#include "race/RaceResultPanel.h"
#include "race/UiTimer.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
ChampionshipRaceDirector* instance = nullptr;

constexpr const char* DO_COURSE_FLYOVER = "DoCourseFlyover";
constexpr const char* SHOW_START_COUNTDOWN = "ShowStartCountdown";
constexpr const char* ANIMATE_START_BUTTON = "AnimateStartButton";
constexpr const char* PRE_FINAL_HEAT_RESULTS = "PreFinalHeatResults";
constexpr const char* POST_FINAL_HEAT_RESULTS = "PostFinalHeatResults";
constexpr float MENU_MUSIC_FADE = 0.2f;
constexpr float TITLE_SECONDS = 2.0f;
constexpr float TEXT_FADE_PER_SECOND = 5.0f;
constexpr int COUNT_UP_STEPS = 60;
constexpr float COUNT_UP_STEP_SECONDS = 0.03f;

AudioHandler* Audio() { return AudioHandler::Instance(); }

void Click() {
    if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
}

// Every child of the group but the one of that name goes.
void KeepOnlyChild(GameObject* group, const std::string& name) {
    if (!group) return;
    for (size_t i = 0; i < group->ChildCount(); ++i)
        if (group->Child(i)->Name() != name) group->Child(i)->SetActive(false);
}

Handle<GameObject> FindObject(const char* name) { return Handle<GameObject>(World::Current().Find(name)); }

Text* LabelOf(const Handle<GameObject>& object) {
    GameObject* o = object.Get();
    return o ? o->GetComponent<Text>() : nullptr;
}

std::string DriverName(const std::string& driverId) { return Language::Instance().GetPhrase(driverId); }
}  // namespace

ChampionshipRaceDirector::ChampionshipRaceDirector() : controls(*this), input(controls) {}

ChampionshipRaceDirector::~ChampionshipRaceDirector() {
    if (instance == this) instance = nullptr;
}

ChampionshipRaceDirector* ChampionshipRaceDirector::Instance() { return instance; }

void ChampionshipRaceDirector::Awake() {
    instance = this;
    controls.isLookAroundMode = false;
    bestTimeSoFar = -1.0f;
    RaceDirectorSwitcher::Instance().Register(RaceDirectorSwitcher::RaceType::Championship, this);
}

void ChampionshipRaceDirector::OnDestroy() {
    RaceDirectorSwitcher::Instance().Unregister(this);
    recorder.reset();
    if (instance == this) instance = nullptr;
}

void ChampionshipRaceDirector::Start() {
    Time::SetTargetFrameRate(60);
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    currentCourseData = handler.GetCurrentChampionshipCourseData();
    currentChampionshipData = handler.GetCurrentChampionshipData();
    currentChampionshipStatus = &handler.GetCurrentStatus();
    currentEvent = handler.GetCurrentEvent();
    if (!currentCourseData || !currentChampionshipData || !currentEvent) {
        Debug::LogError("ChampionshipRaceDirector: no championship event in progress; the heat cannot start");
        return;
    }
    SetUpHeat();
    // Every heat is recorded: the heats that make up the championship total are kept as its proof.
    ReplayHeat heat{currentChampionshipData->GetId(), currentChampionshipStatus->GetCurrentEventNumber(), GetHeatAsInt(),
                    isQualifyingHeat ? -1.0f : bestQualifyingTime};
    recorder = std::make_unique<RaceRecorder>(CourseId(), heat);
    if (AudioHandler* audio = Audio()) audio->PlayMusic(AudioHandler::MusicClip::RaceMusic, raceMusic, 1.0f, 1323000);
    StartSequence(DO_COURSE_FLYOVER, DoCourseFlyover());
    Analytics::Instance().LevelStart(CourseId(), HeatData());
}

void ChampionshipRaceDirector::SetUpHeat() {
    ChampionshipStatus& status = *currentChampionshipStatus;
    isQualifyingHeat = status.IsQualifyingHeat();
    heatNumber = status.GetQualHeatNumber();
    turnsLeft = status.GetMaxTurnsCurrentHeat(*currentCourseData);
    turnsPerformed = 0;
    numberOfLaps = status.GetLapsCurrentHeat(*currentChampionshipData);
    currentLap = 1;
    hasPassedMidwayPoint = false;
    roundedLapTime = -1.0f;
    shouldInterruptFlyover = false;
    carState = CarState::CourseOverview;
    controls.steering.Reset();
    bestQualifyingTime = currentEvent->GetBestQualifyingTime();

    RaceHud& hud = controls.hud;
    hud.FindAll();
    FindHeatObjects();
    if (Text* label = hud.Label(hud.turnsLeftText)) label->text = std::to_string(turnsLeft);
    SetLapText();
    if (UiTimer* timer = hud.uiTimer.Get()) {
        timer->UseMinutesTimeFormat();
        // The final is raced with the qualifying time already on the clock.
        if (!isQualifyingHeat) timer->SetInitialElapsedTime(bestQualifyingTime);
    }
    if (heatNumber == 2 || heatNumber == 3) {
        const auto qualifying = currentEvent->GetQualifyingResults();
        if (Text* best = LabelOf(bestTimeText)) best->text = UtilHelper::FloatToRaceTime(qualifying.front().result);
    }
    RaceHud::Show(hud.directionArrow, false);
    RaceHud::Show(hud.swipeHand, false);
    RaceHud::Show(hud.eyeImage, false);
    controls.ShowStartStopIcon(false);
    controls.EnableLookAroundButton(false);
    DeactivateUnusedCourseObjects(*currentCourseData);
    if (!isQualifyingHeat) currentEvent->GenerateDriverFinalResults(*currentChampionshipData);
}

void ChampionshipRaceDirector::FindHeatObjects() {
    textPanel = FindObject("TextPanel");
    lapText = FindObject("LapText");
    bestTimeText = FindObject("BestText");
}

void ChampionshipRaceDirector::DeactivateUnusedCourseObjects(const ChampionshipCourseData& course) {
    // Championship heats have no flags.
    if (GameObject* flags = controls.hud.flagObjects.Get()) flags->SetActive(false);
    KeepOnlyChild(controls.hud.finishlineObjects.Get(), course.finishlineObjectName);
    // The scene's other midway gates belong to other circuits: passing one of them is no lap.
    KeepOnlyChild(controls.hud.midwayPointObjects.Get(), course.midwayPointObjectName);
}

void ChampionshipRaceDirector::Update() {
    if (carState == CarState::Stopped) input.FlushRestingFinger();
    RaceControls::CaptureScreenshotWhileHeld(Key::RightAlt, Key::RightControl);
    controls.UpdateZoomButtons();
}

void ChampionshipRaceDirector::FixedUpdate() {
    ++fixedStepCount;
    if (carState == CarState::Driving && !HasRegisteredResult() && turningWatch.Step(controls.CarRotationRadians(), turnsLeft))
        EndFailedHeat(HeatEnding::OutOfTurns);
}

void ChampionshipRaceDirector::StartWatchingTurning() { turningWatch.Restart(controls.CarRotationRadians()); }

// --- input ---

void ChampionshipRaceDirector::OnInputEvent() {
    switch (carState) {
        case CarState::CourseOverview:
        case CarState::PrePlayerResults:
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
        case CarState::PostPlayerResults:
            if (RaceSteeringInput::SkipAsked()) OnInterruptPostFinalHeatResults();
            break;
        case CarState::Crashed:
        case CarState::Finished: break;
    }
}

void ChampionshipRaceDirector::OnStartStopButtonPressed() {
    Click();
    switch (carState) {
        case CarState::CourseOverview:
        case CarState::PrePlayerResults: InterruptFlyover(); break;
        case CarState::AwaitingPlayerStart: StartCountdown(); break;
        // The button is disabled once no turn is left.
        case CarState::Driving: OnPlayerStoppedCar(); break;
        case CarState::Stopped: OnPlayerStartedCar(); break;
        case CarState::PostPlayerResults: OnInterruptPostFinalHeatResults(); break;
        case CarState::Crashed:
        case CarState::Finished: break;
    }
}

void ChampionshipRaceDirector::OnEyeButtonPressed() {
    Click();
    controls.ToggleLookAround(carState == CarState::AwaitingPlayerStart);
}

void ChampionshipRaceDirector::OnZoomInButtonPressed() {
    Click();
    controls.PressZoomIn();
}

void ChampionshipRaceDirector::OnZoomOutButtonPressed() {
    Click();
    controls.PressZoomOut();
}

// --- driving ---

void ChampionshipRaceDirector::OnPlayerStoppedCar() {
    controls.StopCar(true);
    carState = CarState::Stopped;
    Record(ReplayEvent::Kind::Stop);
}

void ChampionshipRaceDirector::OnPlayerStartedCar() {
    Record(ReplayEvent::Kind::Steer, controls.steering.turnValue);
    controls.RestartCar(true);
    carState = CarState::Driving;
    StartWatchingTurning();
    --turnsLeft;
    ++turnsPerformed;
    controls.ShowTurnUsed(turnsLeft);
    Record(ReplayEvent::Kind::Go);
}

void ChampionshipRaceDirector::StartCountdown() {
    if (IsSequenceRunning(SHOW_START_COUNTDOWN)) return;
    Record(ReplayEvent::Kind::Start);
    StartSequence(SHOW_START_COUNTDOWN,
                  RaceCountdown::ShowStartCountdown(controls, startingLightTemplate, [this] { AtGreenLight(); }));
}

void ChampionshipRaceDirector::AtGreenLight() {
    // Every heat costs one green ticket, spent at the green light: a quit before it costs none.
    TicketHandler::Instance().UseCareerTicket();
    controls.GoAtGreenLight(true);
    carState = CarState::Driving;
    StartWatchingTurning();
    controls.EnableStartStopButton(true);
    greenLightStep = fixedStepCount;
    Record(ReplayEvent::Kind::Green);
}

void ChampionshipRaceDirector::OnCrossedMidwayPoint() {
    if (carState != CarState::Driving && carState != CarState::Stopped) return;
    // Newly past the gate, a circling car may still count a lap on its next round.
    if (!hasPassedMidwayPoint) StartWatchingTurning();
    hasPassedMidwayPoint = true;
}

void ChampionshipRaceDirector::OnCrossedGoalLine() {
    if (!currentEvent || HasRegisteredResult() || carState == CarState::Crashed || !hasPassedMidwayPoint) return;
    hasPassedMidwayPoint = false;
    if (currentLap < numberOfLaps) {
        ++currentLap;
        SetLapText();
        StartWatchingTurning();
        return;
    }
    FinishHeat();
}

void ChampionshipRaceDirector::FinishHeat() {
    controls.HaltCar();
    carState = CarState::Finished;
    ending = HeatEnding::Finished;
    const UiTimer* timer = controls.hud.uiTimer.Get();
    const float t = RaceDirector::RoundLapTime(timer ? timer->GetElapsedTime() : 0.0f);
    if (isQualifyingHeat) {
        roundedLapTime = t;
        currentEvent->GenerateDriverQualifyingResults(*currentChampionshipData);
        currentChampionshipStatus->RegisterQualifyingTime(t);
        Record(ReplayEvent::Kind::Finish, roundedLapTime);
        KeepHeatReplay();
        EndOfHeatDisplay();
        DisplayResultPanel();
        Analytics::Instance().LevelComplete(CourseId(), {{"heat", GetHeatAsInt()},
                                                         {"time", t},
                                                         {"position", currentEvent->GetQualifyingPosition()}});
        return;
    }
    // The clock started at the best qualifying time: the heat's own time is what it added.
    roundedLapTime = RaceDirector::RoundLapTime(t - bestQualifyingTime);
    currentChampionshipStatus->ReportFinalHeatTime(roundedLapTime, true, turnsLeft > 0);
    currentChampionshipStatus->StartNextEvent(*currentChampionshipData);
    Record(ReplayEvent::Kind::Finish, roundedLapTime);
    KeepHeatReplay();
    EndOfHeatDisplay();
    StartSequence(POST_FINAL_HEAT_RESULTS, PostFinalHeatResults());
    Analytics::Instance().LevelComplete(CourseId(), {{"heat", FINAL_HEAT_AS_INT},
                                                     {"time", roundedLapTime},
                                                     {"position", currentEvent->GetFinalPosition()}});
}

void ChampionshipRaceDirector::OnCrashedIntoObstacle() {
    if (!currentEvent || HasRegisteredResult() || carState == CarState::Crashed || carState == CarState::PostPlayerResults ||
        carState == CarState::Finished)
        return;
    EndFailedHeat(HeatEnding::Crashed);
}

// Counted as a crash: the rules know no other way for a heat to end short of the line.
void ChampionshipRaceDirector::EndFailedHeat(HeatEnding how) {
    controls.HaltCar();
    carState = CarState::Crashed;
    ending = how;
    if (how == HeatEnding::Crashed) {
        if (AudioHandler* audio = Audio()) audio->PlaySoundEffect(Resources::GetAudioClip("metal_med_impact_02"), 1.0f);
        Record(ReplayEvent::Kind::Crash);
    } else {
        Record(ReplayEvent::Kind::OutOfTurns);
    }
    RegisterFailedHeat();
    EndOfHeatDisplay();
    if (isQualifyingHeat) DisplayResultPanel();
    else StartSequence(POST_FINAL_HEAT_RESULTS, PostFinalHeatResults());
    Analytics::Instance().LevelFail(CourseId(), HeatData());
}

void ChampionshipRaceDirector::RegisterFailedHeat() {
    if (isQualifyingHeat) {
        // A crash before any computer time exists draws them first.
        currentEvent->GenerateDriverQualifyingResults(*currentChampionshipData);
        roundedLapTime = currentEvent->GetOpponentWorstQualifyingTime() + CRASH_PENALTY;
        currentChampionshipStatus->RegisterQualifyingTime(roundedLapTime);
    } else {
        roundedLapTime = currentEvent->GetOpponentWorstFinalTime() + CRASH_PENALTY;
        currentChampionshipStatus->ReportFinalHeatTime(roundedLapTime, false, turnsLeft > 0);
        currentChampionshipStatus->StartNextEvent(*currentChampionshipData);
    }
    KeepHeatReplay();
}

void ChampionshipRaceDirector::KeepHeatReplay() {
    if (recorder && currentEvent)
        ChampionshipHeatProofs::KeepHeat(recorder->Replay(), ending == HeatEnding::Finished, *currentEvent);
}

void ChampionshipRaceDirector::EndOfHeatDisplay() {
    RaceHud::Show(controls.hud.buttonPanel, false);
    ChangeMusicToResultMusic();
}

// --- quitting ---

bool ChampionshipRaceDirector::QuitWouldCount() const {
    return currentEvent && !HasRegisteredResult() && carState != CarState::CourseOverview &&
           carState != CarState::PrePlayerResults && carState != CarState::AwaitingPlayerStart;
}

void ChampionshipRaceDirector::OnBackButtonPressed() {
    GameObject* popup = RaceQuit::OpenQuitPopup(quitRacePopupTemplate, controls.hud.canvas.Get());
    if (!popup || !QuitWouldCount()) return;
    // After the green light a quit is not free as in the other races: the heat counts.
    if (GameObject* message = popup->FindInSubtree("Message"))
        if (auto* translator = message->GetComponent<AutoTranslator>()) {
            translator->phraseId = "QUIT_HEAT_TEXT";
            translator->ForceUpdate();
        }
}

void ChampionshipRaceDirector::OnQuitRaceDeclined() { RaceQuit::Decline(); }

void ChampionshipRaceDirector::OnQuitRaceConfirmed() {
    RaceQuit::Resume();
    // The heat has ended already: there is no second result.
    if (!currentEvent || HasRegisteredResult()) return;
    Record(ReplayEvent::Kind::Quit);
    Analytics::Instance().LevelQuit(CourseId(), HeatData());
    if (!QuitWouldCount()) {
        // Before the green light: nothing is registered and no ticket was used.
        Click();
        if (AudioHandler* audio = Audio()) audio->StopMusicAndFadeOut(MENU_MUSIC_FADE);
        SceneSwitcher::Instance().SwitchToChampionship();
        return;
    }
    controls.HaltCar();
    carState = CarState::Crashed;
    ending = HeatEnding::Quit;
    StopSequence(ANIMATE_START_BUTTON);
    StopSequence(DO_COURSE_FLYOVER);
    StopSequence(SHOW_START_COUNTDOWN);
    StopSequence(PRE_FINAL_HEAT_RESULTS);
    StopSequence(POST_FINAL_HEAT_RESULTS);
    ShowTextPanel(false);
    controls.StopHandSwipe();
    RaceQuit::DestroyStartLightPanel();
    RegisterFailedHeat();
    Click();
    EndOfHeatDisplay();
    // The result at once, in the final too: no replay of the others.
    DisplayResultPanel();
}

// --- the flyover and the start ---

Sequence ChampionshipRaceDirector::DoCourseFlyover() {
    CourseFlyoverHandler& flyovers = CourseFlyoverHandler::Instance();
    const bool flownBefore = currentCourseData->id == flyovers.GetLastChampionshipFlyoverId();
    if (flownBefore) {
        controls.EnableStartStopButton(false);
        controls.ShowStartStopIcon(false);
        controls.ShowStartStopLabel(false);
    }
    ShowTextPanel(true);
    ShowText(currentChampionshipStatus->GetHeatTypeString());
    co_await WaitSeconds(TITLE_SECONDS);
    co_await FadeOutTextPanel();
    if (!flownBefore) {
        flyovers.SetLastChampionshipFlyoverId(currentCourseData->id);
        CarFollower* follower = controls.hud.carFollower.Get();
        if (follower && currentCourseData->cameraSetting)
            co_await follower->DoCourseFlyover(*currentCourseData->cameraSetting, currentCourseData->flyoverPoints,
                                               shouldInterruptFlyover);
        co_await NextFrame();
    }
    if (isQualifyingHeat) {
        BeginAwaitingStart();
    } else {
        co_await WaitSeconds(0.2f);
        StartSequence(PRE_FINAL_HEAT_RESULTS, PreFinalHeatResults());
    }
}

void ChampionshipRaceDirector::BeginAwaitingStart() {
    controls.EnableLookAroundButton(true);
    carState = CarState::AwaitingPlayerStart;
    controls.EnableStartStopButton(true);
    controls.ShowStartStopLabel(false);
    controls.ShowPlayIcon();
    controls.StartStartButtonPulse();
}

void ChampionshipRaceDirector::InterruptFlyover() {
    if (carState == CarState::CourseOverview && !shouldInterruptFlyover) {
        shouldInterruptFlyover = true;
        Record(ReplayEvent::Kind::Skip);
    } else if (carState == CarState::PrePlayerResults) {
        Record(ReplayEvent::Kind::Skip);
        OnInterruptPreFinalHeatResults();
    }
}

// --- the computer drivers' final heats, before and after the player's ---

std::vector<DriverResult> ChampionshipRaceDirector::DriversBeforePlayer() const {
    std::vector<DriverResult> before;
    const auto qualifying = currentEvent->GetQualifyingResults();
    for (auto it = qualifying.rbegin(); it != qualifying.rend() && it->driverId != ChampionshipEvent::DRIVER_PLAYER; ++it)
        before.push_back(*it);
    return before;
}

std::vector<DriverResult> ChampionshipRaceDirector::DriversAfterPlayer() const {
    std::vector<DriverResult> after;
    const auto qualifying = currentEvent->GetQualifyingResults();
    bool pastPlayer = false;
    for (auto it = qualifying.rbegin(); it != qualifying.rend(); ++it) {
        if (pastPlayer) after.push_back(*it);
        if (it->driverId == ChampionshipEvent::DRIVER_PLAYER) pastPlayer = true;
    }
    return after;
}

Sequence ChampionshipRaceDirector::ShowDriverResult(const DriverResult& qualified, int position) {
    const std::string prefix = std::to_string(position) + ". " + DriverName(qualified.driverId) + " ";
    const float classified = currentEvent->GetDriverFinalResult(qualified.driverId);
    ShowText(prefix + UtilHelper::FloatToRaceTime(qualified.result));
    co_await WaitSeconds(1.0f);
    for (int step = 1; step < COUNT_UP_STEPS; ++step) {
        const float shown = qualified.result + (classified - qualified.result) * static_cast<float>(step) / COUNT_UP_STEPS;
        ShowText(prefix + UtilHelper::FloatToRaceTime(shown));
        co_await WaitSeconds(COUNT_UP_STEP_SECONDS);
    }
    ShowText(prefix + UtilHelper::FloatToRaceTime(classified));
    if (bestTimeSoFar == -1.0f || bestTimeSoFar > classified) ShowBestTime(classified);
    co_await WaitSeconds(1.0f);
}

Sequence ChampionshipRaceDirector::PreFinalHeatResults() {
    controls.EnableStartStopButton(true);
    controls.ShowStartStopLabel(true);
    controls.ShowStartStopIcon(false);
    ShowTextPanel(true);
    carState = CarState::PrePlayerResults;
    int position = FIELD_SIZE;
    for (const DriverResult& driver : DriversBeforePlayer()) {
        co_await ShowDriverResult(driver, position);
        ShowText("");
        co_await WaitSeconds(0.5f);
        --position;
    }
    ShowText(std::to_string(position) + ". " + DriverName(ChampionshipEvent::DRIVER_PLAYER) + " " +
             UtilHelper::FloatToRaceTime(bestQualifyingTime));
    co_await WaitSeconds(2.0f);
    co_await FadeOutTextPanel();
    BeginAwaitingStart();
}

void ChampionshipRaceDirector::OnInterruptPreFinalHeatResults() {
    StopSequence(PRE_FINAL_HEAT_RESULTS);
    ShowTextPanel(false);
    // As if every computer driver before the player had been shown.
    for (const DriverResult& driver : DriversBeforePlayer()) {
        const float classified = currentEvent->GetDriverFinalResult(driver.driverId);
        if (bestTimeSoFar == -1.0f || bestTimeSoFar > classified) ShowBestTime(classified);
    }
    BeginAwaitingStart();
}

Sequence ChampionshipRaceDirector::PostFinalHeatResults() {
    carState = CarState::PostPlayerResults;
    // The drivers before the player were shown before the heat; the player's own time now.
    int position = FIELD_SIZE - static_cast<int>(DriversBeforePlayer().size());
    const float playerTime = currentEvent->GetDriverFinalResult(ChampionshipEvent::DRIVER_PLAYER);
    if (bestTimeSoFar == -1.0f || bestTimeSoFar > playerTime) ShowBestTime(playerTime);
    --position;
    bool shown = false;
    for (const DriverResult& driver : DriversAfterPlayer()) {
        if (!shown) {
            ShowTextPanel(true);
            shown = true;
        }
        co_await ShowDriverResult(driver, position);
        if (position != 1) {
            ShowText("");
            co_await WaitSeconds(0.5f);
        }
        --position;
    }
    if (shown) {
        co_await WaitSeconds(1.0f);
        co_await FadeOutTextPanel();
    }
    DisplayResultPanel();
}

void ChampionshipRaceDirector::OnInterruptPostFinalHeatResults() {
    StopSequence(POST_FINAL_HEAT_RESULTS);
    ShowTextPanel(false);
    DisplayResultPanel();
}

// --- the result ---

void ChampionshipRaceDirector::DisplayResultPanel() {
    carState = CarState::Finished;
    RaceHud::Show(controls.hud.statusPanel, false);
    GameObject* canvas = controls.hud.canvas.Get();
    const Template& screen = isQualifyingHeat ? qualResultTemplate : finalResultsTemplate;
    if (!screen) {
        Debug::LogError("ChampionshipRaceDirector: the scene names no heat result screen");
        return;
    }
    GameObject* made = World::Current().Instantiate(screen, canvas);
    if (isQualifyingHeat) {
        if (auto* qual = made ? made->GetComponent<IQualHeatResultScreen>() : nullptr) {
            qual->ShowQualificationResult(heatNumber, roundedLapTime, *currentEvent);
            qual->ShowHeatEnding(ending);
        }
    } else if (auto* final = made ? made->GetComponent<IFinalHeatResultScreen>() : nullptr) {
        final->ShowResult(roundedLapTime, *currentEvent);
        final->ShowHeatEnding(ending);
    }
}

void ChampionshipRaceDirector::ChangeMusicToResultMusic() { RaceResultPanel::ChangeMusicToResultMusic(resultMusic); }

// --- the text panel and labels ---

Sequence ChampionshipRaceDirector::FadeOutTextPanel() {
    GameObject* panel = textPanel.Get();
    CanvasGroup* group = panel ? panel->GetComponent<CanvasGroup>() : nullptr;
    while (group) {
        const float step = TEXT_FADE_PER_SECOND * Time::DeltaTime();
        if (group->alpha <= step) break;
        group->alpha -= step;
        co_await NextFrame();
        if (!textPanel.Get()) co_return;
    }
    ShowTextPanel(false);
}

void ChampionshipRaceDirector::ShowTextPanel(bool shown) {
    GameObject* panel = textPanel.Get();
    if (!panel) return;
    panel->SetActive(shown);
    if (auto* group = panel->GetComponent<CanvasGroup>()) group->alpha = 1.0f;
}

void ChampionshipRaceDirector::ShowText(const std::string& text) {
    GameObject* panel = textPanel.Get();
    if (!panel || panel->ChildCount() == 0) return;
    if (Text* label = panel->Child(0)->GetComponent<Text>()) label->text = text;
}

void ChampionshipRaceDirector::SetLapText() {
    if (Text* label = LabelOf(lapText)) label->text = std::to_string(currentLap) + " / " + std::to_string(numberOfLaps);
}

void ChampionshipRaceDirector::ShowBestTime(float time) {
    bestTimeSoFar = time;
    if (Text* label = LabelOf(bestTimeText)) label->text = UtilHelper::FloatToRaceTime(time);
}

// --- the rest ---

CourseCarSetting ChampionshipRaceDirector::GetCourseCarSetting() const {
    return ChampionshipHandler::Instance().GetCurrentCourseCarSetting();
}

std::optional<CameraSetting> ChampionshipRaceDirector::GetCourseCameraSetting() const {
    const ChampionshipCourseData* course =
        currentCourseData ? currentCourseData : ChampionshipHandler::Instance().GetCurrentChampionshipCourseData();
    return course ? course->cameraSetting : std::nullopt;
}

void ChampionshipRaceDirector::Record(ReplayEvent::Kind kind, float value) {
    if (recorder) recorder->Record(fixedStepCount, kind, value);
}

std::string ChampionshipRaceDirector::CourseId() const { return currentCourseData ? currentCourseData->id : std::string(); }

AnalyticsData ChampionshipRaceDirector::HeatData() const { return {{"heat", GetHeatAsInt()}}; }

}  // namespace arc
