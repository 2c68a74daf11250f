#include "platform/Input.h"

#include <algorithm>
#include <cmath>

namespace arc {

namespace {
constexpr int K(Key k) { return static_cast<int>(k); }
}  // namespace

void InputState::BeginFrame() {
    // Fingers lifted last frame are gone; the others rest until they report movement.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                  touches.end());
    for (Touch& t : touches) {
        const bool lifted = std::find(liftedAfterPress.begin(), liftedAfterPress.end(), t.fingerId) != liftedAfterPress.end();
        t.phase = lifted ? TouchPhase::Ended : TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    liftedAfterPress.clear();
    std::fill(std::begin(keysDown), std::end(keysDown), false);
    std::fill(std::begin(keysUp), std::end(keysUp), false);
    std::fill(std::begin(mouseButtonsDown), std::end(mouseButtonsDown), false);
    std::fill(std::begin(mouseButtonsUp), std::end(mouseButtonsUp), false);
    mouseDelta = {};
    wheel = 0.0f;
    typedText.clear();
}

// A repeated down event for a held key sets no new edge. A key pressed and released between two
// BeginFrame calls ends with keys false but keysDown and keysUp both true, so a quick tap can
// still be seen.
void InputState::KeyDown(Key key) {
    if (key == Key::Unknown) return;
    if (!keys[K(key)]) keysDown[K(key)] = true;
    keys[K(key)] = true;
}

void InputState::KeyUp(Key key) {
    if (key == Key::Unknown) return;
    if (keys[K(key)]) keysUp[K(key)] = true;
    keys[K(key)] = false;
}

void InputState::FingerDown(int fingerId, Vec2 p) {
    liftedAfterPress.erase(std::remove(liftedAfterPress.begin(), liftedAfterPress.end(), fingerId), liftedAfterPress.end());
    for (Touch& t : touches)
        if (t.fingerId == fingerId) {
            t = Touch{fingerId, TouchPhase::Began, p, {}};
            return;
        }
    touches.push_back(Touch{fingerId, TouchPhase::Began, p, {}});
}

void InputState::FingerMove(int fingerId, Vec2 p) {
    for (Touch& t : touches) {
        if (t.fingerId != fingerId) continue;
        // Several moves in a frame add up: x going 10, 13, 18 gives a delta of 3 + 5 = 8. An id
        // that is not listed is ignored.
        t.deltaPosition += p - t.position;
        t.position = p;
        // A finger that went down this frame stays Began, so the press is never missed.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        return;
    }
}

void InputState::FingerUp(int fingerId, Vec2 p) {
    for (Touch& t : touches) {
        if (t.fingerId != fingerId) continue;
        t.deltaPosition += p - t.position;
        t.position = p;
        // A quick tap (down and up before one frame) shows as Began in its frame and Ended in
        // the next, so that whoever asks whether a finger has just gone down sees it.
        if (t.phase == TouchPhase::Began)
            liftedAfterPress.push_back(fingerId);
        else
            t.phase = TouchPhase::Ended;
        return;
    }
}

void InputState::MouseMove(Vec2 p) {
    mouseDelta += p - mousePosition;
    mousePosition = p;
}

void InputState::MouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    if (down && !mouseButtons[button]) mouseButtonsDown[button] = true;
    if (!down && mouseButtons[button]) mouseButtonsUp[button] = true;
    mouseButtons[button] = down;
}

void InputState::ReleaseAll() {
    for (int k = 0; k < K(Key::Count); ++k)
        if (keys[k]) KeyUp(static_cast<Key>(k));
    for (int b = 0; b < 3; ++b) MouseButton(b, false);
    for (Touch& t : touches) t.phase = TouchPhase::Canceled;
    liftedAfterPress.clear();
}

InputState& Input::State() {
    // Created on first use and shared by the code that feeds it and the code that reads it.
    static InputState state;
    return state;
}

bool Input::TouchSupported() { return State().touchSupported; }
int Input::TouchCount() { return static_cast<int>(State().touches.size()); }
Touch Input::GetTouch(int index) {
    const auto& t = State().touches;
    // An index out of range gives a default Touch, which has finger id 0 and phase Began, so bound
    // the index by TouchCount first.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}

bool Input::GetKey(Key key) { return State().keys[K(key)]; }
bool Input::GetKeyDown(Key key) { return State().keysDown[K(key)]; }
bool Input::GetKeyUp(Key key) { return State().keysUp[K(key)]; }
const std::string& Input::TypedText() { return State().typedText; }

bool Input::GetButtonDown(std::string_view name) {
    const InputState& s = State();
    // The UI test applies to the mouse alone; Space works wherever the pointer is.
    if (name == "Stop") return s.keysDown[K(Key::Space)] || (s.mouseButtonsDown[0] && !s.pointerOverUi);
    if (name == "Drive") return s.keysDown[K(Key::Return)] || s.mouseButtonsDown[2];
    return false;
}

bool Input::GetButton(std::string_view name) {
    const InputState& s = State();
    if (name == "Stop") return s.keys[K(Key::Space)] || (s.mouseButtons[0] && !s.pointerOverUi);
    if (name == "Drive") return s.keys[K(Key::Return)] || s.mouseButtons[2];
    return false;
}

float Input::GetAxis(std::string_view name) {
    const InputState& s = State();
    // A key that went down in this frame counts as held for it, even when it came up again
    // before the frame began (a quick tap, or a slow frame): the tap still steers.
    auto held = [&s](Key key) { return s.keys[K(key)] || s.keysDown[K(key)]; };
    auto pair = [&held](Key neg1, Key neg2, Key pos1, Key pos2) {
        float v = 0.0f;
        if (held(neg1) || held(neg2)) v -= 1.0f;
        if (held(pos1) || held(pos2)) v += 1.0f;
        return v;
    };
    if (name == "Horizontal") return pair(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return pair(Key::Down, Key::S, Key::Up, Key::W);
    if (name == "Mouse X") return s.mouseDelta.x * MOUSE_AXIS_SCALE;
    if (name == "Mouse Y") return s.mouseDelta.y * MOUSE_AXIS_SCALE;
    return 0.0f;
}

Vec2 Input::MousePosition() { return State().mousePosition; }
Vec2 Input::MouseDelta() { return State().mouseDelta; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && State().mouseButtons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && State().mouseButtonsDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && State().mouseButtonsUp[b]; }
float Input::MouseWheel() { return State().wheel; }

}  // namespace arc
