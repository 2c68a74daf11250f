#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Screen.h"

namespace arc {

namespace {
struct KeyPair {
    int sdl;
    Key key;
};

// Matched by the symbol the key produces, since plus and minus sit on different keys in different
// layouts. Equals counts as plus because on a US keyboard plus is the shifted equals key.
const KeyPair BY_KEYCODE[] = {
    {SDLK_PLUS, Key::Plus},   {SDLK_EQUALS, Key::Plus},     {SDLK_KP_PLUS, Key::Plus},
    {SDLK_MINUS, Key::Minus}, {SDLK_KP_MINUS, Key::Minus},  {SDLK_AC_BACK, Key::Escape},
};

const KeyPair BY_SCANCODE[] = {
    {SDL_SCANCODE_SPACE, Key::Space},       {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},   {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape},    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},       {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},         {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_D, Key::D},               {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_W, Key::W},               {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_RCTRL, Key::RightControl}, {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_F1, Key::F1},             {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_F12, Key::F12},           {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},           {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LALT, Key::LeftAlt},      {SDL_SCANCODE_F11, Key::F11},
};

int MouseButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_MIDDLE: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        default: return -1;
    }
}
}  // namespace

// The symbol table is searched first and wins when both tables would match. A key in neither gives
// Unknown, which ApplyKey still passes on.
Key KeyFromSdl(int scancode, int keycode) {
    for (const KeyPair& p : BY_KEYCODE)
        if (p.sdl == keycode) return p.key;
    for (const KeyPair& p : BY_SCANCODE)
        if (p.sdl == scancode) return p.key;
    return Key::Unknown;
}

// Stops SDL from inventing mouse events for touches and touches for mouse events, which would
// report one press twice. The handlers below also check for the invented devices' ids.
void SdlInput::SetTouchAndMouseHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Sizes of zero or less leave the previous ratios in force, which avoids a division by zero. For a
// 540 wide window with 1080 pixels ratioX is 2, so a mouse x of 100 becomes pixel 200.
void SdlInput::SetWindowSizes(int windowWidth, int windowHeight, int pixelW, int pixelH) {
    if (windowWidth <= 0 || windowHeight <= 0 || pixelW <= 0 || pixelH <= 0) return;
    ratioX = static_cast<float>(pixelW) / static_cast<float>(windowWidth);
    ratioY = static_cast<float>(pixelH) / static_cast<float>(windowHeight);
    pixelWidth = pixelW;
    pixelHeight = pixelH;
}

Vec2 SdlInput::MouseToCanvas(int x, int y) const {
    return Screen::WindowToCanvas({static_cast<float>(x) * ratioX, static_cast<float>(y) * ratioY});
}

void SdlInput::MoveMouse(InputState& input, Vec2 canvas) {
    if (!mouseKnown) input.mousePosition = canvas;  // no jump from wherever it was last seen
    mouseKnown = true;
    input.MouseMove(canvas);
}

// A finger is identified by device and finger together. Only a touch-down assigns a number: with
// 0, 1 and 2 down, lifting 1 frees it, and the next new finger becomes 1 while the others keep
// theirs.
int SdlInput::FingerId(int64_t device, int64_t finger, bool assign) {
    for (const Finger& f : fingers)
        if (f.device == device && f.finger == finger) return f.id;
    if (!assign) return -1;
    // The smallest free number, as fingers are numbered on phones.
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    fingers.push_back(Finger{device, finger, id});
    return id;
}

void SdlInput::DropFinger(int64_t device, int64_t finger) {
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(),
                                 [&](const Finger& f) { return f.device == device && f.finger == finger; }),
                  fingers.end());
}

void SdlInput::ApplyKey(const SDL_KeyboardEvent& e, InputState& input) {
    // Auto-repeat is dropped, so holding a key gives a single KeyDown.
    if (e.repeat) return;
    const Key key = KeyFromSdl(e.keysym.scancode, e.keysym.sym);
    if (e.type == SDL_KEYDOWN) input.KeyDown(key);
    else input.KeyUp(key);
}

void SdlInput::ApplyFinger(const SDL_TouchFingerEvent& e, InputState& input) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    // Finger positions come normalized to the window.
    const Vec2 canvas = Screen::WindowToCanvas({e.x * static_cast<float>(pixelWidth), e.y * static_cast<float>(pixelHeight)});
    const int id = FingerId(e.touchId, e.fingerId, e.type == SDL_FINGERDOWN);
    if (id < 0) return;  // a finger that went down before we were listening
    if (e.type == SDL_FINGERDOWN) {
        input.FingerDown(id, canvas);
    } else if (e.type == SDL_FINGERMOTION) {
        input.FingerMove(id, canvas);
    } else {
        // The lift is reported under the finger's number before that number is freed for reuse.
        input.FingerUp(id, canvas);
        DropFinger(e.touchId, e.fingerId);
    }
}

bool SdlInput::Apply(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ApplyKey(e.key, input);
            return true;
        case SDL_TEXTINPUT:
            input.TypeText(e.text.text);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) MoveMouse(input, MouseToCanvas(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            MoveMouse(input, MouseToCanvas(e.button.x, e.button.y));
            input.MouseButton(MouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                input.MouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            ApplyFinger(e.tfinger, input);
            return true;
        default:
            return false;
    }
}

}  // namespace arc
