#pragma once
// Device services: the app's version, opening a link, a screenshot of the next frame.
#include <string>

namespace arc {

class Device {
public:
    // The version string the build stamps into the game ("0.1.0").
    static const char* Version();
    // Opens a link in the system's browser (or, in tests, records it). Only http(s) links open.
    static bool OpenUrl(const std::string& url);
    // Writes the next drawn frame to a file (PNG, or JPEG for a name ending in .jpg).
    static void CaptureScreenshot(const std::string& fileName);
};

}  // namespace arc
