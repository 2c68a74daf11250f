#include "shell/DebugRaceDirector.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "championship/ChampionshipHandler.h"
#include "courses/CourseHandler.h"
#include "platform/BackKey.h"
#include "platform/AudioSource.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/Language.h"
#include "race/CarBehaviour.h"
#include "race/CarFollower.h"
#include "race/RaceCountdown.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/UiTimer.h"
#include "shell/DebugMode.h"
#include "shell/SceneSwitcher.h"

namespace arc {

namespace {
DebugRaceDirector* instance = nullptr;
constexpr const char* SHOW_START_COUNTDOWN = "ShowStartCountdown";

Text* LabelOf(const Handle<GameObject>& object) {
    GameObject* o = object.Get();
    return o ? o->GetComponent<Text>() : nullptr;
}

// "00.00": the time of a lap, in hundredths.
std::string LapTimeText(float seconds) {
    char text[16];
    std::snprintf(text, sizeof(text), "%05.2f", static_cast<double>(seconds));
    return text;
}
}  // namespace

const std::vector<std::string>& DebugRaceDirector::AcceptedCourseScenes() {
    static const std::vector<std::string> scenes = {"palm-island", "tooth-valley",    "boulder-bowl",  "zigzag-desert",
                                                    "deepwood",    "river-park",      "lagoon",        "misty-mountains",
                                                    "flower-fields", "glacier",       "october-oval",  "marsh"};
    return scenes;
}

DebugRaceDirector::DebugRaceDirector() : controls(*this), input(controls) {}

DebugRaceDirector::~DebugRaceDirector() {
    if (instance == this) instance = nullptr;
}

DebugRaceDirector* DebugRaceDirector::Instance() { return instance; }

void DebugRaceDirector::Awake() {
    BackKey::Register(*this, [this] { OnBackButtonPressed(); });
    instance = this;
    fpsText = World::Current().Find("FpsText");
    controls.isLookAroundMode = false;
    RaceDirectorSwitcher& switcher = RaceDirectorSwitcher::Instance();
    switcher.SetDebugRace();
    switcher.Register(RaceDirectorSwitcher::RaceType::Debug, this);
}

void DebugRaceDirector::OnDestroy() {
    RaceDirectorSwitcher::Instance().Unregister(this);
    if (instance == this) instance = nullptr;
}

void DebugRaceDirector::Start() {
    // A tool for developers: without debug mode there is nothing here to see.
    if (!DebugMode::IsOn()) {
        Debug::LogWarning("The debug race is for debug mode only");
        SceneSwitcher::Instance().SwitchToTitle();
        return;
    }
    Time::SetTargetFrameRate(60);
    World& world = World::Current();
    RaceHud& hud = controls.hud;
    hud.FindAll();
    lapText = world.Find("LapText");
    courseSelectPanel = world.Find("CourseSelectPanel");
    carObject = world.Find("Car");
    turnsPerformed = 0;
    ShowTurns();
    if (Text* lap = LabelOf(lapText)) lap->text = "00.00";
    carState = CarState::AwaitingPlayerStart;
    controls.steering.Reset();
    RaceHud::Show(hud.directionArrow, false);
    RaceHud::Show(hud.swipeHand, false);
    RaceHud::Show(hud.eyeImage, false);
    controls.EnableLookAroundButton(true);
    controls.ShowStartStopLabel(false);
    controls.ShowPlayIcon();
    controls.StartStartButtonPulse();
    // Nothing to start before a course is there.
    controls.EnableStartStopButton(false);
    MakeCourseButtons();
}

void DebugRaceDirector::MakeCourseButtons() {
    GameObject* panel = courseSelectPanel.Get();
    GameObject* model = panel ? panel->FindInSubtree("CourseButtonTemplate") : nullptr;
    if (!model) return;
    GameObject* list = model->Parent();
    for (const std::string& scene : AcceptedCourseScenes()) {
        GameObject* button = World::Current().Instantiate(*model, list);
        button->SetActive(true);
        button->SetName("Course " + scene);
        if (Text* label = button->GetComponentInChildren<Text>(true)) {
            const char* key = CourseData::TranslatedNameKey(scene);
            label->text = key ? Language::Instance().GetPhrase(key) : scene;
        }
        if (Button* b = button->GetComponent<Button>()) b->onClick.AddListener(*button, [this, scene] { LoadCourse(scene); });
    }
}

void DebugRaceDirector::LoadCourse(const std::string& scenePath) {
    const auto& accepted = AcceptedCourseScenes();
    if (!loadedCourse.empty() || std::find(accepted.begin(), accepted.end(), scenePath) == accepted.end()) {
        Debug::LogWarning("Tried to load course error");
        return;
    }
    FindCourseSettings(scenePath);
    loadedCourse = scenePath;
    if (CarBehaviour* car = controls.hud.car.Get()) {
        car->radialSpeed = DEBUG_RADIAL_SPEED;
        car->turn = 0.0f;
        car->lastTurn = 0.0f;
        car->SetCarToStartPosition();
    }
    if (CarFollower* follower = controls.hud.carFollower.Get()) {
        follower->shouldFollow = false;
        follower->SetCameraToStartPosition();
    }
    RaceHud::Show(courseSelectPanel, false);
    controls.EnableStartStopButton(true);
    World::Current().LoadSceneAdditive(scenePath);
}

void DebugRaceDirector::FindCourseSettings(const std::string& scenePath) {
    for (const auto& championship : ChampionshipHandler::Instance().GetChampionshipDataList())
        for (const auto& course : championship->GetCourses())
            if (course.scenePath == scenePath) {
                cameraSetting = course.cameraSetting;
                carSetting = course.carSetting;
                return;
            }
    // A course scene that no championship races on: its first challenge course's settings.
    for (const auto& course : CourseHandler::Instance().GetAllCourseData())
        if (course->scenePath == scenePath) {
            cameraSetting = course->cameraSetting;
            carSetting = course->carSetting;
            return;
        }
}

void DebugRaceDirector::Update() {
    if (carState == CarState::Stopped) input.FlushRestingFinger();
    RaceControls::CaptureScreenshotWhileHeld(Key::S, Key::LeftControl);
    controls.UpdateZoomButtons();
    if (Text* fps = LabelOf(fpsText); fps && Time::UnscaledDeltaTime() > 0.0f) {
        std::ostringstream text;
        text << 1.0f / Time::UnscaledDeltaTime();
        fps->text = text.str();
    }
}

void DebugRaceDirector::OnInputEvent() {
    const bool touch = Input::TouchSupported();
    switch (carState) {
        case CarState::AwaitingPlayerStart:
            if (touch) input.DragInLookAround();
            else input.DragInLookAroundWithMouse();
            break;
        case CarState::Driving:
            if (RaceSteeringInput::StopAsked()) OnPlayerStoppedCar();
            break;
        case CarState::Stopped:
            if (input.OnStoppedInput()) OnPlayerStartedCar();
            break;
        case CarState::Crashed:
        case CarState::Finished: break;
    }
}

void DebugRaceDirector::OnStartStopButtonPressed() {
    switch (carState) {
        case CarState::AwaitingPlayerStart:
            if (loadedCourse.empty() || IsSequenceRunning(SHOW_START_COUNTDOWN)) return;
            RaceHud::Show(Handle<GameObject>(World::Current().Find("Flags")), false);
            StartSequence(SHOW_START_COUNTDOWN,
                          RaceCountdown::ShowStartCountdown(controls, startingLightTemplate, [this] { AtGreenLight(); },
                                                            RaceCountdown::Options{false}));
            PlayOnCar("engine_generator_loop_04", true);
            break;
        case CarState::Driving: OnPlayerStoppedCar(); break;
        case CarState::Stopped: OnPlayerStartedCar(); break;
        case CarState::Crashed:
        case CarState::Finished: break;
    }
}

void DebugRaceDirector::AtGreenLight() {
    controls.GoAtGreenLight(true);
    carState = CarState::Driving;
    controls.EnableStartStopButton(true);
}

void DebugRaceDirector::OnPlayerStoppedCar() {
    controls.StopCar(true);
    carState = CarState::Stopped;
}

// No turn limit: the button is never disabled.
void DebugRaceDirector::OnPlayerStartedCar() {
    controls.RestartCar(true);
    ++turnsPerformed;
    ShowTurns();
    carState = CarState::Driving;
}

void DebugRaceDirector::OnCrossedGoalLine() {
    if (carState == CarState::Crashed) return;
    const UiTimer* timer = controls.hud.uiTimer.Get();
    const float elapsed = timer ? timer->GetElapsedTime() : 0.0f;
    if (Text* lap = LabelOf(lapText)) lap->text = LapTimeText(elapsed);
}

void DebugRaceDirector::OnCrashedIntoObstacle() {
    if (carState == CarState::Crashed || carState == CarState::Finished) return;
    controls.HaltCar();
    carState = CarState::Crashed;
    if (AudioSource* source = carObject ? carObject->GetComponent<AudioSource>() : nullptr) source->Stop();
    PlayOnCar("metal_med_impact_02", false);
}

void DebugRaceDirector::PlayOnCar(const char* clipName, bool loop) {
    AudioSource* source = carObject ? carObject->GetComponent<AudioSource>() : nullptr;
    if (!source) return;
    const AudioClip* clip = Resources::GetAudioClip(clipName);
    if (loop) {
        source->clip = clip;
        source->loop = true;
        source->Play();
    } else {
        source->PlayOneShot(clip);
    }
}

void DebugRaceDirector::OnEyeButtonPressed() { controls.ToggleLookAround(carState == CarState::AwaitingPlayerStart); }

void DebugRaceDirector::OnZoomInButtonPressed() { controls.PressZoomIn(); }

void DebugRaceDirector::OnZoomOutButtonPressed() { controls.PressZoomOut(); }

void DebugRaceDirector::OnBackButtonPressed() {
    if (AudioSource* source = carObject ? carObject->GetComponent<AudioSource>() : nullptr) source->Stop();
    SceneSwitcher::Instance().SwitchToTitle();
}

void DebugRaceDirector::ShowTurns() {
    if (Text* label = controls.hud.Label(controls.hud.turnsLeftText)) label->text = std::to_string(turnsPerformed);
}

}  // namespace arc
