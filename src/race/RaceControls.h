#pragma once
// The control mechanics every race director shares (challenge, championship, tutorial, debug):
// stopping and restarting the car with the arrow, swipe hint, camera and buttons around it, the
// work after each steering step, look-around mode, the zoom buttons, the start-button pulse and
// the screenshot keys.
//
// A director owns one RaceControls, made with the director itself as the owner of the timed
// sequences it starts ("AnimateStartButton", "ZoomIn", "ZoomOut"). The director keeps its own
// race state (its CarState, turns, laps); RaceControls keeps what is the same everywhere: the
// steering value with its delay line, look-around mode, and the references for following the
// arrow with the camera (cameraXPosAtStop, cameraYPosAtStop, arrowPositionAtStop), which the
// stop, the zoom steps and leaving look-around mode take.
#include <string>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "race/RaceHud.h"
#include "race/RaceSteering.h"

namespace arc {

class RaceControls {
public:
    // The arrow part that steering and the camera refer to.
    static constexpr int arrowIndexForCameraAdjustment = 8;
    static constexpr float START_BUTTON_SCALE = 0.75f;
    static constexpr float PULSE_MAX_SCALE = 0.85f;
    static constexpr float PULSE_MIN_SCALE = 0.65f;
    static constexpr float PULSE_RATE = 0.5f;  // scale per second
    // The road the preview keeps in view past the arrow's tip (world units ahead, to each side).
    static constexpr float ROAD_AHEAD = 4.0f;
    static constexpr float ROAD_SIDE = 2.5f;

    explicit RaceControls(Component& owner) : owner(owner) {}

    RaceHud hud;
    RaceSteering steering;
    bool isLookAroundMode = false;
    float cameraXPosAtStop = 0.0f;
    float cameraYPosAtStop = 0.0f;
    Vec3 arrowPositionAtStop;

    // --- the start/stop and look-around buttons ---
    // "play-icon" at 128 x 128 (waiting or stopped) / "square" at 80 x 80 (driving), shown.
    void ShowPlayIcon();
    void ShowStopIcon();
    void ShowStartStopIcon(bool shown);
    void ShowStartStopLabel(bool shown);
    void EnableStartStopButton(bool enabled) { RaceHud::EnableButton(hud.stopStartButton, enabled); }
    // The start/stop button pressed from the keyboard: as a click, so nothing while it is disabled.
    void PressStartStopButton();
    void EnableLookAroundButton(bool enabled) { RaceHud::EnableButton(hud.lookAroundButton, enabled); }
    // "AnimateStartButton": the button breathes between 0.65 and 0.85 from 0.75, until stopped.
    void StartStartButtonPulse();
    // Stops the pulse and puts the button back at 0.75.
    void StopStartButtonPulse();

    // --- stop and restart ---
    // The car stands: car and (withTimer) timer paused, the arrow shown straight and pulsing, the
    // swipe hint shown, look-around enabled, the camera left where it is, the references taken,
    // the play icon. The caller sets its own state (and checks that a turn is left).
    void StopCar(bool withTimer);
    // The car drives on the arc of the current steering value: the stop icon, the timer running,
    // arrow and hint hidden, look-around disabled, the camera following. The caller counts the turn.
    void RestartCar(bool withTimer);
    // At the green light: the camera follows, the timer (withTimer) runs, the car goes straight.
    void GoAtGreenLight(bool withTimer);
    // After a restart: "TurnsLeftText" counts down to turnsLeft, and with no turn left the
    // start/stop button is disabled (the car can no longer be stopped).
    void ShowTurnUsed(int turnsLeft);
    // The car and the timer stand still for good (goal, crash, quit).
    void HaltCar();

    // After every steering step: the arrow shows the new value, the hint goes, the view eases
    // to show the whole previewed arc and the road past its tip (FramePreview).
    void AfterSteeringStep();
    // The car, every arrow part and the road ahead of the tip in the free part of the view,
    // clear of the status and button panels.
    void FramePreview();
    // The panels' covers of the view, as the camera's insets.
    void UpdateViewInsets();
    // If the swipe hint is shown: its animation stops and it is hidden.
    void StopHandSwipe();

    // --- look-around and zoom ---
    // Toggles the mode: the eye overlay, the start/stop button (disabled while looking around;
    // unless keepStartStopButton) and the eye icon; while waiting at the start the button pulse
    // stops and starts with it. Leaving the mode takes the arrow-following references and eases
    // the view back: to the preview of the arc while stopped, to the camera start before the
    // first start.
    void ToggleLookAround(bool awaitingStart, bool keepStartStopButton = false);
    void PressZoomIn();
    void PressZoomOut();
    // Per frame: each zoom button is enabled only while the camera can zoom that way.
    void UpdateZoomButtons();
    // Per frame: while both keys are held, the screen is captured to "Screenshot.jpg".
    static void CaptureScreenshotWhileHeld(Key first, Key second);

    // The car's world rotation about the screen axis, radians (0 without a car).
    float CarRotationRadians() const;

    // Takes the references for following the arrow (the camera's and arrow part 8's x and y),
    // as leaving look-around mode does.
    void TakeArrowReferences();

private:
    Sequence AnimateStartButton();
    void SetStartStopIcon(const char* spriteName, float size);

    Component& owner;
};

}  // namespace arc
