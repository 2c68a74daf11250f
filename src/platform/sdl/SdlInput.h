#pragma once
// Turns SDL's keyboard, mouse and touch events into the game's InputState, in canvas units.
//
// Touch and mouse stay apart: a finger is reported as a touch only and the mouse as the mouse
// only. SDL is asked not to make mouse events from touches nor touches from the mouse, and the
// ones it makes anyway (some platforms ignore the hints) are dropped by their SDL_TOUCH_MOUSEID /
// SDL_MOUSE_TOUCHID marks. The race reads touches on a device with a touch screen and the mouse
// and keys elsewhere, so a finger must not also press the left mouse button; the UI's pointer
// dispatch takes touches and the mouse alike.
#include <cstdint>
#include <vector>

#include "platform/Input.h"

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_TouchFingerEvent;

namespace arc {

// The game key of a physical key (scancode) or a printed one (keycode): letters, arrows and the
// modifier and function keys by position, so W A S D stay under the left hand on any layout; plus
// and minus by what is printed on them, since their position differs between layouts.
Key KeyFromSdl(int scancode, int keycode);

class SdlInput {
public:
    // Sets the hints described above; call before SDL_Init.
    static void SetTouchAndMouseHints();

    // Window size in SDL's window coordinates and the drawable size in pixels: their ratio turns
    // mouse positions into pixels on a high-density display.
    void SetWindowSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Applies one event; events that are not input are ignored. True when it was input.
    bool Apply(const SDL_Event& event, InputState& input);

    // Fingers down are forgotten (after the app lost focus, when SDL may not report their lift).
    void ForgetFingers() { fingers.clear(); }
    // The next mouse position is taken as it is, without movement (the pointer came in from
    // outside the window).
    void ForgetMousePosition() { mouseKnown = false; }

private:
    void ApplyKey(const SDL_KeyboardEvent& event, InputState& input);
    void ApplyFinger(const SDL_TouchFingerEvent& event, InputState& input);
    Vec2 MouseToCanvas(int x, int y) const;
    void MoveMouse(InputState& input, Vec2 canvas);
    int FingerId(int64_t device, int64_t finger, bool assign);
    void DropFinger(int64_t device, int64_t finger);

    struct Finger {
        int64_t device;
        int64_t finger;
        int id;
    };
    std::vector<Finger> fingers;
    float ratioX = 1.0f, ratioY = 1.0f;
    int pixelWidth = 1, pixelHeight = 1;
    bool mouseKnown = false;
};

}  // namespace arc
