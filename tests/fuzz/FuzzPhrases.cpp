// libFuzzer target for the phrase file reader: any document gives a dictionary or an XmlError.
#include <cstdint>
#include <string_view>

#include "platform/XmlReader.h"
#include "presentation/LanguageParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    arc::PhraseDictionary phrases;
    try {
        arc::LanguageParser::ParsePhrases(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml", phrases);
    } catch (const arc::XmlError&) {
    }
    return 0;
}
