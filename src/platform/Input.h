#pragma once
// What the game reads of the player's hands: touches, keys, the mouse, and the virtual buttons
// and axes built on them. The backend feeds InputState between frames; the game reads Input.
//
// Virtual buttons and axes (desktop bindings):
//   "Stop"        Space, or the left mouse button pressed over the race (not over a button);
//                 held with the mouse moving, it steers
//   "Drive"       Return / keypad Enter, or the right mouse button
//   "Horizontal"  Left / Right arrows, A / D           (-1 .. 1)
//   "Vertical"    Down / Up arrows, S / W             (-1 .. 1)
//   "Mouse X", "Mouse Y"  mouse movement this frame, canvas units x 0.1
//   Shift         fine steering with the mouse and the keys
//   back key      Escape (Android's back button); only BackKey (ui/BackKey.h) reads it
//   typed text    the characters typed this frame (UTF-8, from the desktop's text input, so
//                 the keyboard layout and dead keys are the player's own); TextField reads it
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace arc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // canvas units
    Vec2 deltaPosition;  // movement since the previous frame, canvas units
};

enum class Key {
    Unknown, Space, Return, Escape, Left, Right, Up, Down, A, D, S, W,
    RightAlt, RightControl, LeftControl, LeftShift, Plus, Minus, F1, F2, F12, Backspace, Tab,
    RightShift, LeftAlt, F11, Count
};

// The state the backend fills. One frame: BeginFrame, then events, then the game reads.
class InputState {
public:
    void BeginFrame();
    void SetTouchSupported(bool supported) { touchSupported = supported; }

    void KeyDown(Key key);
    void KeyUp(Key key);
    void FingerDown(int fingerId, Vec2 canvasPosition);
    void FingerMove(int fingerId, Vec2 canvasPosition);
    void FingerUp(int fingerId, Vec2 canvasPosition);
    void MouseMove(Vec2 canvasPosition);
    void MouseButton(int button, bool down);
    void MouseWheel(float amount) { wheel += amount; }
    void TypeText(std::string_view utf8) { typedText += utf8; }
    // The app went to the background or came back (the frame loop freezes the clock).
    void ReleaseAll();

    bool touchSupported = false;
    std::vector<Touch> touches;
    bool keys[static_cast<int>(Key::Count)] = {};
    bool keysDown[static_cast<int>(Key::Count)] = {};
    bool keysUp[static_cast<int>(Key::Count)] = {};
    Vec2 mousePosition;
    Vec2 mouseDelta;
    bool mouseButtons[3] = {};
    bool mouseButtonsDown[3] = {};
    bool mouseButtonsUp[3] = {};
    float wheel = 0.0f;
    std::string typedText;
    // True while the left mouse button went down over a UI element that takes pointer events.
    bool pointerOverUi = false;

private:
    // Fingers that went down and up within this frame: they end at the next BeginFrame.
    std::vector<int> liftedAfterPress;
};

class Input {
public:
    static InputState& State();

    static bool TouchSupported();
    static int TouchCount();
    static Touch GetTouch(int index);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    // Virtual buttons "Stop" and "Drive": went down this frame / held.
    static bool GetButtonDown(std::string_view name);
    static bool GetButton(std::string_view name);
    // Axes "Horizontal", "Vertical", "Mouse X", "Mouse Y".
    static float GetAxis(std::string_view name);

    static Vec2 MousePosition();
    // The mouse's movement this frame, canvas units.
    static Vec2 MouseDelta();
    // Either Shift key: the desktop's fine steering.
    static bool ShiftHeld() { return GetKey(Key::LeftShift) || GetKey(Key::RightShift); }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float MouseWheel();
    static const std::string& TypedText();

    static constexpr float MOUSE_AXIS_SCALE = 0.1f;
};

}  // namespace arc
