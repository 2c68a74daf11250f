#include "race/TutorialDirector.h"

#include "platform/BackKey.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/PulsingSize.h"
#include "race/RaceCountdown.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/RaceQuit.h"
#include "race/TurnsLeftController.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
TutorialDirector* instance = nullptr;

constexpr const char* SHOW_START_COUNTDOWN = "ShowStartCountdown";
constexpr float MENU_MUSIC_FADE = 0.2f;

AudioHandler* Audio() { return AudioHandler::Instance(); }

GameObject* Find(const char* name) { return World::Current().Find(name); }
}  // namespace

void TutorialDirector::Click() {
    if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
}

void TutorialDirector::BackClick() {
    if (AudioHandler* audio = Audio()) audio->PlayBackButtonClick();
}

std::string TutorialDirector::Phrase(const std::string& id) { return Language::Instance().GetPhrase(id); }

TutorialDirector::TutorialDirector()
    : courseCarSetting(std::optional<std::string>("2.0"), -0.5f, -7.0f, 0.0f), controls(*this), input(controls) {}

TutorialDirector::~TutorialDirector() {
    if (instance == this) instance = nullptr;
}

TutorialDirector* TutorialDirector::Instance() { return instance; }

void TutorialDirector::Awake() {
    BackKey::Register(*this, [this] { OnBackKey(); });
    instance = this;
    controls.isLookAroundMode = false;
    tutorialStep = 0;
    RaceDirectorSwitcher::Instance().Register(RaceDirectorSwitcher::RaceType::Tutorial, this);
}

void TutorialDirector::OnDestroy() {
    RaceDirectorSwitcher::Instance().Unregister(this);
    if (instance == this) instance = nullptr;
}

void TutorialDirector::Start() {
    Time::SetTargetFrameRate(60);
    turnsLeft = TURNS;
    turnsPerformed = 0;
    carState = CarState::AwaitingPlayerStart;
    controls.steering.Reset();
    FindSceneObjects();
    RaceHud& hud = controls.hud;
    RaceHud::Show(hud.directionArrow, false);
    RaceHud::Show(hud.swipeHand, false);
    RaceHud::Show(hud.eyeImage, false);
    ShowHand(false);
    if (Text* label = hud.Label(hud.turnsLeftText)) label->text = std::to_string(turnsLeft);
    controls.ShowStartStopIcon(false);
    controls.EnableLookAroundButton(true);
    RaceHud::Show(hud.statusPanel, false);
    RaceHud::Show(hud.buttonPanel, false);
    if (AudioHandler* audio = Audio()) audio->PlayMusic(AudioHandler::MusicClip::RaceMusic, raceMusic, 1.0f, 1323000);
}

void TutorialDirector::FindSceneObjects() {
    controls.hud.FindAll();
    tutorialMenuCanvas = Find("TutorialMenuCanvas");
    backButton = Find("BackButton");
    handImage = Find("HandImage");
}

void TutorialDirector::FixedUpdate() {
    ++fixedStepCount;
    if (carState == CarState::Driving && turningWatch.Step(controls.CarRotationRadians(), turnsLeft)) EndRunShort(true);
}

void TutorialDirector::Update() {
    if (tutorialStep == 11 || (carState == CarState::Stopped && !controls.isLookAroundMode)) input.FlushRestingFinger();
    RaceControls::CaptureScreenshotWhileHeld(Key::RightAlt, Key::RightControl);
    if (tutorialStep <= 2) controls.UpdateZoomButtons();
}

// The back key: in the menu it leaves for the main menu; in a run it is the back button, while
// that button is there to press and no quit question is open.
void TutorialDirector::OnBackKey() {
    if (GameObject* menu = tutorialMenuCanvas.Get(); menu && menu->ActiveSelf()) {
        OnQuitSelected();
        return;
    }
    GameObject* back = backButton.Get();
    const Button* button = back ? back->GetComponent<Button>() : nullptr;
    if (!back || !back->ActiveInHierarchy() || !button || !button->IsInteractable()) return;
    if (World::Current().Find("QuitRacePopup") || Time::TimeScale() == 0.0f) return;
    OnBackButtonPressed();
}

// --- input ---

void TutorialDirector::OnInputEvent() {
    const bool touch = Input::TouchSupported();
    switch (carState) {
        case CarState::AwaitingPlayerStart: OnAwaitingStartInput(touch); break;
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

// Waiting at the start: look-around drags, the stop of step 10 and the aiming of step 11 (the
// car stands, but the arrow turns as it would while stopped). Without touch the mouse drags the
// view in look-around mode, the arrow keys steer at step 11 as they do whenever the car stands,
// and "Drive" presses the start button (nothing while it is disabled): it ends step 12 and
// starts the countdown of the final race and of free practice, so that a desktop player can do
// what the texts say.
void TutorialDirector::OnAwaitingStartInput(bool touch) {
    if (touch) {
        if (controls.isLookAroundMode && Input::TouchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Moved) {
            input.DragInLookAround();
        } else if (tutorialStep == 10 && RaceSteeringInput::FirstFingerBegan()) {
            OnNextTutorialStepPressed();
        } else if (tutorialStep == 11 && Input::TouchCount() == 1 && !controls.isLookAroundMode) {
            input.OnStoppedTouch();
        }
        return;
    }
    if (controls.isLookAroundMode) {
        input.DragInLookAroundWithMouse();
    } else if (tutorialStep == 11) {
        input.OnStoppedKeys();  // "Drive" does nothing here: the next button ends the step
    } else if (tutorialStep == 10 && Input::GetButton("Stop")) {
        OnNextTutorialStepPressed();
    } else if (Input::GetButtonDown("Drive")) {
        controls.PressStartStopButton();
    }
}

void TutorialDirector::OnStartStopButtonPressed() {
    Click();
    switch (carState) {
        case CarState::Stopped: OnPlayerStartedCar(); break;
        case CarState::Driving: OnPlayerStoppedCar(); break;
        case CarState::AwaitingPlayerStart:
            if (tutorialStep != 4 && tutorialStep != 10 && tutorialStep != 12) StartCountdown();
            if (tutorialStep == 7) tutorialCanvas.Show(false);
            if (tutorialStep == 10 || tutorialStep == 12) OnNextTutorialStepPressed();
            break;
        case CarState::Crashed:
        case CarState::Finished: break;
    }
}

void TutorialDirector::OnPlayerStoppedCar() {
    controls.StopCar(false);
    carState = CarState::Stopped;
}

void TutorialDirector::OnPlayerStartedCar() {
    controls.RestartCar(false);
    carState = CarState::Driving;
    StartWatchingTurning();
    --turnsLeft;
    if (GameObject* label = controls.hud.turnsLeftText.Get())
        if (auto* turns = label->GetComponent<TurnsLeftController>()) turns->DecreaseTurnsLeftTo(turnsLeft);
    ++turnsPerformed;
    if (turnsLeft == 0) controls.EnableStartStopButton(false);
}

void TutorialDirector::StartCountdown() {
    if (IsSequenceRunning(SHOW_START_COUNTDOWN)) return;
    greenLightStep.reset();
    StartSequence(SHOW_START_COUNTDOWN,
                  RaceCountdown::ShowStartCountdown(controls, startingLightTemplate, [this] { AtGreenLight(); }));
}

// At step 7 the car drives off while the state stays "waiting" and the button stays disabled:
// nothing can stop it before the tyre wall.
void TutorialDirector::AtGreenLight() {
    controls.GoAtGreenLight(false);
    greenLightStep = fixedStepCount;
    if (tutorialStep == 7) return;
    carState = CarState::Driving;
    StartWatchingTurning();
    controls.EnableStartStopButton(true);
}

void TutorialDirector::OnEyeButtonPressed() {
    Click();
    const bool awaiting = carState == CarState::AwaitingPlayerStart;
    if (tutorialStep == 3) {
        controls.ToggleLookAround(false, true);
    } else {
        controls.ToggleLookAround(awaiting);
    }
}

void TutorialDirector::OnZoomInButtonPressed() {
    Click();
    controls.PressZoomIn();
}

void TutorialDirector::OnZoomOutButtonPressed() {
    Click();
    controls.PressZoomOut();
}

// --- the menu ---

void TutorialDirector::OnFullTutorialSelected() {
    Click();
    RaceHud::Show(tutorialMenuCanvas, false);
    tutorialCanvas.Make(tutorialCanvasTemplate, controls.hud.canvas.Get());
    tutorialCanvas.BindNext([this] { OnNextTutorialStepPressed(); });
    tutorialStep = 1;
    ShowStepTexts(1);
    tutorialCanvas.SetCaption(Phrase("NEXT_BUTTON"));
    Analytics::Instance().TutorialStart();
}

void TutorialDirector::OnPlayAroundSelected() {
    Click();
    RaceHud::Show(controls.hud.statusPanel, true);
    RaceHud::Show(controls.hud.buttonPanel, true);
    RaceHud::Show(tutorialMenuCanvas, false);
    controls.ShowStartStopLabel(false);
    controls.ShowPlayIcon();
    controls.StartStartButtonPulse();
}

void TutorialDirector::OnQuitSelected() {
    Click();
    if (AudioHandler* audio = Audio()) audio->StopMusicAndFadeOut(MENU_MUSIC_FADE);
    SceneSwitcher::Instance().SwitchToMainMenu();
}

// --- quitting ---

void TutorialDirector::OnBackButtonPressed() { RaceQuit::OpenQuitPopup(quitRacePopupTemplate, controls.hud.canvas.Get()); }

void TutorialDirector::OnQuitRaceDeclined() { RaceQuit::Decline(); }

void TutorialDirector::OnQuitRaceConfirmed() {
    BackClick();
    RaceQuit::Resume();
    controls.HaltCar();
    carState = CarState::Crashed;
    controls.StopStartButtonPulse();
    StopSequence(SHOW_START_COUNTDOWN);
    controls.StopHandSwipe();
    RaceQuit::DestroyStartLightPanel();
    if (tutorialStep > 0) Analytics::Instance().TutorialSkip();
    SceneSwitcher::Instance().SwitchToTutorial();
}

// --- helpers ---

void TutorialDirector::LeaveLookAround() {
    if (controls.isLookAroundMode) controls.ToggleLookAround(false, true);
}

void TutorialDirector::EnableZoomButtons(bool enabled) {
    RaceHud::EnableButton(controls.hud.zoomInButton, enabled);
    RaceHud::EnableButton(controls.hud.zoomOutButton, enabled);
}

void TutorialDirector::ShowHand(bool shown) {
    GameObject* hand = handImage.Get();
    if (!hand) return;
    hand->SetActive(shown);
    if (auto* pulse = hand->GetComponent<PulsingSize>()) {
        if (shown)
            pulse->StartPulse();
        else
            pulse->StopPulse();
    }
}

// --- replays and tests ---

void TutorialDirector::RequestStop() {
    if (carState == CarState::Driving && turnsLeft > 0) OnPlayerStoppedCar();
}

void TutorialDirector::RequestRestart() {
    if (carState == CarState::Stopped) OnPlayerStartedCar();
}

void TutorialDirector::SteerTo(float turnValue) {
    if (carState != CarState::Stopped && tutorialStep != 11) return;
    controls.steering.SetTurnValue(turnValue);
    controls.AfterSteeringStep();
}

}  // namespace arc
