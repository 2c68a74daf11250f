#pragma once
// The scene objects of a race scene that the race directors share, found by name once before
// the first frame and kept as handles (a name the scene does not have stays null; the debug and
// tutorial scenes have fewer objects than the challenge race).
//
//   "StatusPanel", "ButtonPanel", "ResultPanel"       panels
//   "StopStartButton"   child 1 its icon image, a text label among its children
//   "LookAroundButton"  child 0 its icon image
//   "ZoomInButton", "ZoomOutButton", "TurnsLeftText", "FlagsCollectedText"
//   "DirectionArrow" (ArrowHandler), "SwipeHand" (HandSwipeController)
//   "Flags", "FinishLines"  the course scene's groups of alternative flag sets and finish lines
//   "Canvas"            parent of every popup
//   "EyeImage"          the look-around overlay
//   "TimerText" (UiTimer), "Car" (CarBehaviour), and the main camera's CarFollower
#include "platform/GameObject.h"

namespace arc {

class ArrowHandler;
class CarBehaviour;
class CarFollower;
class HandSwipeController;
class Image;
class Text;
class UiTimer;

struct RaceHud {
    Handle<GameObject> statusPanel;
    Handle<GameObject> buttonPanel;
    Handle<GameObject> resultPanel;
    Handle<GameObject> stopStartButton;
    Handle<GameObject> lookAroundButton;
    Handle<GameObject> zoomInButton;
    Handle<GameObject> zoomOutButton;
    Handle<GameObject> turnsLeftText;
    Handle<GameObject> flagsCollectedText;
    Handle<GameObject> directionArrow;
    Handle<GameObject> swipeHand;
    Handle<GameObject> flagObjects;
    Handle<GameObject> finishlineObjects;
    Handle<GameObject> midwayPointObjects;
    Handle<GameObject> canvas;
    Handle<GameObject> eyeImage;

    Handle<ArrowHandler> arrow;
    Handle<HandSwipeController> hand;
    Handle<UiTimer> uiTimer;
    Handle<CarBehaviour> car;
    Handle<CarFollower> carFollower;

    // Looks every object up in the loaded scenes.
    void FindAll();

    Image* StartStopIcon() const;
    Text* StartStopLabel() const;
    Image* LookAroundIcon() const;
    Text* Label(const Handle<GameObject>& object) const;

    // Shows or hides an object; a missing one is skipped.
    static void Show(const Handle<GameObject>& object, bool shown);
    // A button's look and its interactable flag (ButtonHelper, added when the scene has none).
    static void EnableButton(const Handle<GameObject>& button, bool enabled);
};

}  // namespace arc
