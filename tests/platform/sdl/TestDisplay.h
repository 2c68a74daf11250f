#pragma once
// A display for the SDL tests and benchmarks. When Xvfb is installed, a private one is started
// for the process (1280 x 1024, 24-bit), so results do not depend on the desktop the tests happen
// to run on and no windows pop up; otherwise the current DISPLAY is used as it is.
#include <string>

namespace arc::testing {

// True when a display is there to try; otherwise `why` says what is missing. SDL may still fail
// to open a window on it, which the caller reports as a skip as well.
bool EnsureTestDisplay(std::string& why);
// Whether the display EnsureTestDisplay chose is the private Xvfb (a display without a graphics card).
bool TestDisplayIsPrivateXvfb();

}  // namespace arc::testing
