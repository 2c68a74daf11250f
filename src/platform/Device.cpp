#include "platform/Device.h"

#include "platform/Engine.h"
#include "platform/Log.h"

#ifndef ARC_VERSION
#define ARC_VERSION "0.0.0"
#endif

namespace arc {

const char* Device::Version() { return ARC_VERSION; }

bool Device::OpenUrl(const std::string& url) {
    // A link is data from a setting; never let it become a command or a local file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Debug::LogWarning("not opening a link that is not http(s): " + url);
        return false;
    }
    Engine* engine = Engine::Current();
    return engine && engine->Backend().OpenUrl(url);
}

void Device::CaptureScreenshot(const std::string& fileName) {
    if (Engine* engine = Engine::Current()) engine->RequestScreenshot(fileName);
}

}  // namespace arc
