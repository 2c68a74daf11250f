/*
 * Collects, in one pass over the loaded scenes, the objects and components that race code needs,
 * and gives null-tolerant access to them. FindAll has to run after the scenes are loaded, and
 * until then the handles are empty. The other methods resolve a handle on each call and accept a
 * missing object, so a director can use the same calls in scenes that lack parts of the display.
 */
#include "race/RaceHud.h"

#include <string>

#include "platform/Camera.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonHelper.h"
#include "race/ArrowHandler.h"
#include "race/CarBehaviour.h"
#include "race/CarFollower.h"
#include "race/HandSwipeController.h"
#include "race/UiTimer.h"

namespace arc {

namespace {
GameObject* Find(const char* name) { return World::Current().Find(name); }

// A missing object and an object without the component both end as an empty handle, so callers
// have one case to test.
template <class T>
Handle<T> ComponentOf(const char* name) {
    GameObject* o = Find(name);
    return Handle<T>(o ? o->GetComponent<T>() : nullptr);
}

// Starts from the engine's main camera instead of a name, unlike the other lookups.
Handle<CarFollower> MainCameraFollower() {
    Camera* camera = Camera::Main();
    return Handle<CarFollower>(camera ? camera->GetComponent<CarFollower>() : nullptr);
}
}  // namespace

void RaceHud::FindAll() {
    statusPanel = Find("StatusPanel");
    buttonPanel = Find("ButtonPanel");
    resultPanel = Find("ResultPanel");
    stopStartButton = Find("StopStartButton");
    lookAroundButton = Find("LookAroundButton");
    zoomInButton = Find("ZoomInButton");
    zoomOutButton = Find("ZoomOutButton");
    turnsLeftText = Find("TurnsLeftText");
    flagsCollectedText = Find("FlagsCollectedText");
    directionArrow = Find("DirectionArrow");
    swipeHand = Find("SwipeHand");
    flagObjects = Find("Flags");
    finishlineObjects = Find("FinishLines");
    midwayPointObjects = Find("MidwayPoints");
    canvas = Find("Canvas");
    eyeImage = Find("EyeImage");
    arrow = ComponentOf<ArrowHandler>("DirectionArrow");
    hand = ComponentOf<HandSwipeController>("SwipeHand");
    uiTimer = ComponentOf<UiTimer>("TimerText");
    car = ComponentOf<CarBehaviour>("Car");
    carFollower = MainCameraFollower();
}

// The icon is found by position, so reordering the button's children in the scene would make this
// return another child's image or null.
Image* RaceHud::StartStopIcon() const {
    GameObject* button = stopStartButton.Get();
    GameObject* icon = button ? button->Child(1) : nullptr;
    return icon ? icon->GetComponent<Image>() : nullptr;
}

Text* RaceHud::StartStopLabel() const {
    GameObject* button = stopStartButton.Get();
    return button ? button->GetComponentInChildren<Text>(true) : nullptr;
}

Image* RaceHud::LookAroundIcon() const {
    GameObject* button = lookAroundButton.Get();
    GameObject* icon = button ? button->Child(0) : nullptr;
    return icon ? icon->GetComponent<Image>() : nullptr;
}

Text* RaceHud::Label(const Handle<GameObject>& object) const {
    GameObject* o = object.Get();
    return o ? o->GetComponent<Text>() : nullptr;
}

void RaceHud::Show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void RaceHud::EnableButton(const Handle<GameObject>& button, bool enabled) {
    GameObject* o = button.Get();
    if (!o) return;
    ButtonHelper* helper = o->GetComponent<ButtonHelper>();
    // The added helper stays on the button, so the next call finds it and does not add a second.
    if (!helper) helper = o->AddComponent<ButtonHelper>();
    if (enabled)
        helper->EnableButton();
    else
        helper->DisableButton();
}

}  // namespace arc
