#pragma once
// The page's backend: SDL's window, drawing and input, plus the browser's back button as the
// game's back key (Escape), the way a phone's back button reaches an app.
//
// The page keeps one extra history entry of its own, so going back stays in the page: each back
// (popstate) puts the entry back and becomes one Escape press, down in one frame and up in the
// next. Presses between two frames are taken one per frame.
#include <memory>

#include "platform/Backend.h"

namespace arc::web {

class WebBackend : public IBackend {
public:
    // Takes the backend that does the work and starts listening to the page's history.
    explicit WebBackend(std::unique_ptr<IBackend> inner);

    bool PollEvents(InputState& input) override;
    bool IsForeground() const override { return inner->IsForeground(); }
    double Seconds() const override { return inner->Seconds(); }
    void PaceFrame(int targetFrameRate) override { inner->PaceFrame(targetFrameRate); }
    IRenderer& Renderer() override { return inner->Renderer(); }
    IAudioDevice& Audio() override { return inner->Audio(); }
    bool OpenUrl(const std::string& url) override { return inner->OpenUrl(url); }

private:
    std::unique_ptr<IBackend> inner;
    bool backHeld = false;
};

}  // namespace arc::web
