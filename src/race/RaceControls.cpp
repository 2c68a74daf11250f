#include "race/RaceControls.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Screen.h"
#include "platform/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/ArrowHandler.h"
#include "race/CarBehaviour.h"
#include "race/CarFollower.h"
#include "race/HandSwipeController.h"
#include "race/TurnsLeftController.h"
#include "race/UiTimer.h"

namespace arc {

namespace {
constexpr const char* ANIMATE_START_BUTTON = "AnimateStartButton";
constexpr float PLAY_ICON_SIZE = 128.0f;
constexpr float STOP_ICON_SIZE = 80.0f;

void SetIcon(Image* icon, const char* spriteName) {
    if (icon) icon->sprite = Resources::GetSprite(spriteName);
}
}  // namespace

void RaceControls::SetStartStopIcon(const char* spriteName, float size) {
    Image* icon = hud.StartStopIcon();
    if (!icon) return;
    // The icon may have been hidden by ShowStartStopIcon(false), so choosing a picture also brings
    // it back.
    icon->SetEnabled(true);
    SetIcon(icon, spriteName);
    if (RectTransform* rect = icon->rectTransform()) rect->SetSize({size, size});
}

void RaceControls::ShowPlayIcon() { SetStartStopIcon("play-icon", PLAY_ICON_SIZE); }

void RaceControls::ShowStopIcon() { SetStartStopIcon("square", STOP_ICON_SIZE); }

void RaceControls::ShowStartStopIcon(bool shown) {
    if (Image* icon = hud.StartStopIcon()) icon->SetEnabled(shown);
}

void RaceControls::ShowStartStopLabel(bool shown) {
    if (Text* label = hud.StartStopLabel()) label->SetEnabled(shown);
}

void RaceControls::StartStartButtonPulse() {
    // Ending a running pulse first keeps two of them from scaling the button at once.
    owner.StopSequence(ANIMATE_START_BUTTON);
    owner.StartSequence(ANIMATE_START_BUTTON, AnimateStartButton());
}

void RaceControls::PressStartStopButton() {
    if (GameObject* object = hud.stopStartButton.Get())
        if (Button* button = object->GetComponent<Button>()) button->Press();
}

void RaceControls::StopStartButtonPulse() {
    owner.StopSequence(ANIMATE_START_BUTTON);
    // The pulse can be cut off at any size between its limits, so the resting scale is set
    // explicitly.
    if (GameObject* button = hud.stopStartButton.Get())
        button->transform().SetLocalScale({START_BUTTON_SCALE, START_BUTTON_SCALE, 1.0f});
}

// The phases test the button's own scale but grow a working scale of their own, which starts
// at 0.75 whatever the button showed before.
Sequence RaceControls::AnimateStartButton() {
    // The button may be destroyed while the sequence waits for a frame, so the handle is tested
    // again before each use.
    const Handle<GameObject> button = hud.stopStartButton;
    Vec3 scale{START_BUTTON_SCALE, START_BUTTON_SCALE, 1.0f};
    auto current = [&button] { return button->transform().LocalScale().x; };
    while (button) {
        // From 0.75 at 0.5 per second the first growth to 0.85 takes about 0.2 s; after that each
        // phase between 0.65 and 0.85 takes about 0.4 s. A phase ends on the first frame at or
        // past its limit, so the scale can overshoot by one frame's step.
        while (button && current() < PULSE_MAX_SCALE) {
            scale.x += Time::DeltaTime() * PULSE_RATE;
            scale.y += Time::DeltaTime() * PULSE_RATE;
            button->transform().SetLocalScale(scale);
            co_await NextFrame();
        }
        while (button && current() > PULSE_MIN_SCALE) {
            scale.x -= Time::DeltaTime() * PULSE_RATE;
            scale.y -= Time::DeltaTime() * PULSE_RATE;
            button->transform().SetLocalScale(scale);
            co_await NextFrame();
        }
    }
}

void RaceControls::StopCar(bool withTimer) {
    if (CarBehaviour* car = hud.car.Get()) car->CarPaused();
    if (UiTimer* timer = hud.uiTimer.Get(); timer && withTimer) timer->PauseTimer();
    RaceHud::Show(hud.directionArrow, true);
    if (ArrowHandler* arrow = hud.arrow.Get()) arrow->StartPulsingArrow();
    RaceHud::Show(hud.swipeHand, true);
    if (HandSwipeController* hand = hud.hand.Get()) hand->StartSwipeAnimation();
    EnableLookAroundButton(true);
    if (CarFollower* follower = hud.carFollower.Get()) follower->shouldFollow = false;
    steering.turnValue = 0.0f;
    if (ArrowHandler* arrow = hud.arrow.Get()) {
        arrow->TurnValueChanged(0.0f);
        arrowPositionAtStop = arrow->GetArrowPosition(arrowIndexForCameraAdjustment);
    }
    if (CarFollower* follower = hud.carFollower.Get()) {
        const Vec3 camera = follower->transform().Position();
        cameraXPosAtStop = camera.x;
        cameraYPosAtStop = camera.y;
    }
    ShowPlayIcon();
    FramePreview();
}

void RaceControls::UpdateViewInsets() {
    CarFollower* follower = hud.carFollower.Get();
    if (!follower) return;
    // Canvas units from the bottom: the button panel's top edge and the status panel's bottom.
    auto edge = [](const Handle<GameObject>& panel, bool topEdge) -> std::optional<float> {
        const GameObject* object = panel.Get();
        const RectTransform* rect = object && object->ActiveInHierarchy() ? object->rectTransform() : nullptr;
        if (!rect) return std::nullopt;
        Vec2 corners[4];
        rect->WorldCorners(corners);
        return topEdge ? std::max(corners[1].y, corners[2].y) : std::min(corners[0].y, corners[3].y);
    };
    CarFollower::ViewInsets insets;
    if (const auto top = edge(hud.buttonPanel, true)) insets.bottom = mathf::Clamp01(*top / Screen::CANVAS_HEIGHT);
    if (const auto bottom = edge(hud.statusPanel, false))
        insets.top = mathf::Clamp01(1.0f - *bottom / Screen::CANVAS_HEIGHT);
    follower->insets = insets;
}

void RaceControls::FramePreview() {
    CarFollower* follower = hud.carFollower.Get();
    const ArrowHandler* arrow = hud.arrow.Get();
    const CarBehaviour* car = hud.car.Get();
    if (!follower || !arrow || !car) return;
    UpdateViewInsets();
    std::vector<Vec2> points{car->transform().Position().XY()};
    for (int i = 0; i < arrow->numberOfParts; ++i) points.push_back(arrow->GetArrowPosition(i).XY());
    // The road past the tip: ahead along the last part's direction, and to both sides of it.
    const size_t n = points.size();
    if (n >= 3) {
        const Vec2 tip = points[n - 1];
        Vec2 ahead = tip - points[n - 2];
        if (const float length = ahead.Length(); length > 0.0f) ahead = ahead / length;
        const Vec2 side{-ahead.y, ahead.x};
        points.push_back(tip + ahead * ROAD_AHEAD);
        points.push_back(tip + ahead * (ROAD_AHEAD / 2.0f) + side * ROAD_SIDE);
        points.push_back(tip + ahead * (ROAD_AHEAD / 2.0f) - side * ROAD_SIDE);
    }
    // The swipe hint sways beside the car: its whole sway stays out from under the panels too.
    const GameObject* handObject = hud.swipeHand.Get();
    if (const HandSwipeController* hand = hud.hand.Get(); hand && handObject && handObject->ActiveInHierarchy()) {
        const Vec2 at = handObject->transform().Position().XY();
        const float reach = hand->swipeWidth;
        for (const Vec2 corner : {Vec2{-reach, -reach}, Vec2{reach, -reach}, Vec2{-reach, reach}, Vec2{reach, reach}})
            points.push_back(at + corner);
    }
    follower->FrameWorldPoints(points);
}

void RaceControls::RestartCar(bool withTimer) {
    if (CarBehaviour* car = hud.car.Get()) car->CarGo(0.0f, steering.CarTurn());
    ShowStopIcon();
    if (UiTimer* timer = hud.uiTimer.Get(); timer && withTimer) timer->StartTimer();
    if (ArrowHandler* arrow = hud.arrow.Get()) arrow->StopPulsingArrow();
    RaceHud::Show(hud.directionArrow, false);
    if (HandSwipeController* hand = hud.hand.Get()) hand->StopSwipeAnimation();
    RaceHud::Show(hud.swipeHand, false);
    EnableLookAroundButton(false);
    if (CarFollower* follower = hud.carFollower.Get()) {
        follower->StopEasing();
        follower->shouldFollow = true;
    }
}

// Unlike RestartCar, this passes no steering value to the car and leaves the arrow, the hint and
// the icons as they are.
void RaceControls::GoAtGreenLight(bool withTimer) {
    if (CarFollower* follower = hud.carFollower.Get()) follower->shouldFollow = true;
    if (UiTimer* timer = hud.uiTimer.Get(); timer && withTimer) timer->StartTimer();
    if (CarBehaviour* car = hud.car.Get()) car->CarUnpaused();
}

void RaceControls::ShowTurnUsed(int turnsLeft) {
    if (GameObject* label = hud.turnsLeftText.Get())
        if (auto* turns = label->GetComponent<TurnsLeftController>()) turns->DecreaseTurnsLeftTo(turnsLeft);
    if (turnsLeft == 0) EnableStartStopButton(false);
}

// The camera, arrow and buttons keep their state, so a caller that wants them changed does so
// itself.
void RaceControls::HaltCar() {
    if (UiTimer* timer = hud.uiTimer.Get()) timer->PauseTimer();
    if (CarBehaviour* car = hud.car.Get()) car->CarPaused();
}

void RaceControls::AfterSteeringStep() {
    if (ArrowHandler* arrow = hud.arrow.Get()) arrow->TurnValueChanged(steering.CarTurn());
    StopHandSwipe();
    FramePreview();
}

void RaceControls::StopHandSwipe() {
    GameObject* hand = hud.swipeHand.Get();
    // This runs after each steering step; once the hand is hidden, further calls end here.
    if (!hand || !hand->ActiveSelf()) return;
    if (HandSwipeController* controller = hud.hand.Get()) controller->StopSwipeAnimation();
    hand->SetActive(false);
}

void RaceControls::ToggleLookAround(bool awaitingStart, bool keepStartStopButton) {
    isLookAroundMode = !isLookAroundMode;
    RaceHud::Show(hud.eyeImage, isLookAroundMode);
    if (!keepStartStopButton) EnableStartStopButton(!isLookAroundMode);
    SetIcon(hud.LookAroundIcon(), isLookAroundMode ? "eye-cross-icon" : "eye-icon");
    CarFollower* follower = hud.carFollower.Get();
    if (isLookAroundMode) {
        if (follower) follower->StopEasing();
        if (awaitingStart) StopStartButtonPulse();
        return;
    }
    if (awaitingStart) StartStartButtonPulse();
    TakeArrowReferences();
    if (!follower) return;
    if (awaitingStart) {
        UpdateViewInsets();
        follower->EaseToStart();
    } else {
        FramePreview();
    }
}

void RaceControls::TakeArrowReferences() {
    if (CarFollower* follower = hud.carFollower.Get())
        follower->RememberCameraAndArrowPosition(hud.arrow.Get(), cameraXPosAtStop, cameraYPosAtStop,
                                                 arrowPositionAtStop);
}

void RaceControls::PressZoomIn() {
    CarFollower* follower = hud.carFollower.Get();
    // The opposite zoom is ended first, so the two do not work against each other on the same
    // camera. This happens even when there is no follower to start a new zoom.
    owner.StopSequence("ZoomOut");
    if (follower)
        owner.StartSequence("ZoomIn", follower->ZoomIn(hud.arrow.Get(), cameraXPosAtStop, cameraYPosAtStop,
                                                       arrowPositionAtStop));
}

void RaceControls::PressZoomOut() {
    CarFollower* follower = hud.carFollower.Get();
    owner.StopSequence("ZoomIn");
    if (follower)
        owner.StartSequence("ZoomOut", follower->ZoomOut(hud.arrow.Get(), cameraXPosAtStop, cameraYPosAtStop,
                                                         arrowPositionAtStop));
}

void RaceControls::UpdateZoomButtons() {
    const CarFollower* follower = hud.carFollower.Get();
    if (!follower) return;
    auto apply = [](const Handle<GameObject>& object, bool enabled) {
        const Button* button = object ? object->GetComponent<Button>() : nullptr;
        // Only a change is applied: the button's look is rewritten by ButtonHelper.
        if (button && button->interactable != enabled) RaceHud::EnableButton(object, enabled);
    };
    // The two directions are judged separately, so at one end of the zoom range only one button
    // needs to go off.
    apply(hud.zoomOutButton, follower->CanZoomOut());
    apply(hud.zoomInButton, follower->CanZoomIn());
}

void RaceControls::CaptureScreenshotWhileHeld(Key first, Key second) {
    if (Input::GetKey(first) && Input::GetKey(second)) Device::CaptureScreenshot("Screenshot.jpg");
}

float RaceControls::CarRotationRadians() const {
    const CarBehaviour* car = hud.car.Get();
    // Transform rotations are in degrees here: 90 becomes about 1.571.
    return car ? car->transform().Rotation() * DEG_TO_RAD : 0.0f;
}

}  // namespace arc
