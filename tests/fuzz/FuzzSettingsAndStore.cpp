// libFuzzer target for the game's settings file and the sandbox store's price list: the first
// byte picks the reader, the rest is the document. Either reads or throws XmlError.
#include <cstdint>
#include <string_view>

#include "platform/XmlReader.h"
#include "platform/services/SandboxPurchases.h"
#include "presentation/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        if (data[0] & 1) (void)arc::SandboxPurchases::ReadPriceList(text, "fuzz.xml");
        else (void)arc::GameSettings::Parse(text, "fuzz.xml");
    } catch (const arc::XmlError&) {
    }
    return 0;
}
