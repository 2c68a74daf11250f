// libFuzzer target for the stored preferences: any file reads, and what was read is written
// and read back to the same values.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    arc::PlayerPrefs::FromText(std::string(reinterpret_cast<const char*>(data), size));
    const std::string once = arc::PlayerPrefs::ToText();
    arc::PlayerPrefs::FromText(once);
    if (arc::PlayerPrefs::ToText() != once) std::abort();
    return 0;
}
