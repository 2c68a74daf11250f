#pragma once
// Turns the frame's input into pointer events for the UI (see PointerEvents.h for the order).
//
// The left mouse button is pointer -1 and every finger its own pointer; a press and release
// within one frame still makes a click. InputState::pointerOverUi is set while the left mouse
// press began on a Selectable or a ScrollRect (so the game's "Stop" button ignores clicks on
// buttons), and cleared once the button is up; presses on other UI (an input surface) leave it
// false. The backend must not turn touches into mouse events as well, or each tap counts twice.
//
// Keys alone reach every button: Tab moves the keyboard focus to the next button a tap could
// reach now (active, interactable, not covered: the topmost popup's buttons while one is open),
// top to bottom and left to right, Shift+Tab to the previous; Return then presses the focused
// button, and that Return is consumed (the race does not also read it as "Drive"). A press of
// the mouse or a finger, or the button going out of reach, drops the focus.
//
// A button acts once per press: an object takes at most one click a frame (two fingers lifted
// off one button together are one press), and objects being destroyed (a popup closed by an
// earlier event of the same frame) take no events at all.
#include <vector>

#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"

namespace arc {

class UiTree;

class EventSystem {
public:
    static constexpr float DRAG_THRESHOLD = 20.0f;  // canvas units from the press
    static constexpr int MOUSE_POINTER_ID = -1;

    EventSystem();
    // Once a frame, after the UI tree was rebuilt.
    void Process(InputState& input, const UiTree& tree);
    // Whether that pointer is pressed on something (for tests and tools).
    bool IsPointerPressed(int pointerId) const;

private:
    struct Pointer {
        bool pressed = false;
        bool seen = false;
        bool eligibleForClick = false;
        bool overSelectable = false;
        PointerEventData data;
        Handle<GameObject> press;  // the object that took the press (and gets OnPointerUp)
        Handle<GameObject> drag;   // the object that gets the drag events
    };

    void ProcessMouse(InputState& input);
    void ProcessTouches(const InputState& input);
    void ProcessWheel(const InputState& input);
    void ProcessKeys(InputState& input);
    // The buttons a tap could reach now, in focus order.
    std::vector<Button*> ReachableButtons() const;
    void SetFocus(Button* button);
    Pointer& Finger(int id);
    void Press(Pointer& p, int id, Vec2 position);
    void Move(Pointer& p, Vec2 position);
    void BeginDrag(Pointer& p, GameObject& dragObject);
    void Release(Pointer& p, Vec2 position, bool mayClick);
    // Whether the object has not been clicked yet in this frame (and notes that it now is).
    bool FirstClickThisFrame(const GameObject& object);

    const UiTree* tree = nullptr;
    Pointer mouse;
    std::vector<Pointer> fingers;
    std::vector<ObjectId> clickedThisFrame;
    Handle<Button> focus;

public:
    // The button with the keyboard focus, or null.
    Button* Focused() const { return focus.Get(); }
};

}  // namespace arc
