#pragma once
// A platform backend: the window (or none), its drawing, its sound and its events.
#include <string>

#include "platform/AudioDevice.h"
#include "platform/Input.h"
#include "platform/Renderer.h"

namespace arc {

class IBackend {
public:
    virtual ~IBackend() = default;

    // Moves the events since the last call into the input state. False when the player closed
    // the window.
    virtual bool PollEvents(InputState& input) = 0;
    // Whether the app is in the foreground (focused, not minimized): the game clock and the
    // sound stand still while it is not.
    virtual bool IsForeground() const = 0;
    // Seconds since the backend started, from a steady clock.
    virtual double Seconds() const = 0;
    // Waits so that frames come at most at the target rate (vsync or a sleep).
    virtual void PaceFrame(int targetFrameRate) = 0;

    virtual IRenderer& Renderer() = 0;
    virtual IAudioDevice& Audio() = 0;

    // Opens a link in the system's browser; false when it cannot.
    virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace arc
