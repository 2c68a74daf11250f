/*
 * Turns browser history events into Escape key presses: the popstate listener only raises a
 * counter, and PollEvents spends it one press at a time after the wrapped backend has polled.
 */
#include "web/WebBackend.h"

#include <emscripten.h>

#include "web/PageStatus.h"

namespace arc::web {

namespace {
int pendingBackPresses = 0;

// clang-format off
EM_JS(void, JsListenToHistory, (), {
  var mark = { arcRally: "back" };
  history.pushState(mark, "");
  window.addEventListener("popstate", function () {
    history.pushState(mark, "");
    _ArcWebBackPressed();
  });
});
// clang-format on
}  // namespace

WebBackend::WebBackend(std::unique_ptr<IBackend> backend) : inner(std::move(backend)) { JsListenToHistory(); }

bool WebBackend::PollEvents(InputState& input) {
    const bool open = inner->PollEvents(input);
    // The release is tested before the counter, so three waiting presses take six polls: down, up,
    // down, up, down, up.
    if (backHeld) {
        input.KeyUp(Key::Escape);
        backHeld = false;
    } else if (pendingBackPresses > 0) {
        --pendingBackPresses;
        input.KeyDown(Key::Escape);
        backHeld = true;
        PageStatus::Count("backPresses");
    }
    return open;
}

}  // namespace arc::web

// Called by the page on each history back.
extern "C" EMSCRIPTEN_KEEPALIVE void ArcWebBackPressed() { ++arc::web::pendingBackPresses; }
