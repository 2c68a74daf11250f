#pragma once
// The settings that identify the game to outside services (the store page link, ...), read once
// from the text resource "settings" (resources/settings.xml):
//
//   <settings>
//     <setting name="storePageUrl" value="https://..."/>
//   </settings>
//
// The file is fixed game data: a malformed file throws XmlError on first use; a missing one is
// logged as an error and every setting reads empty.
#include <map>
#include <string>
#include <string_view>

namespace arc {

class GameSettings {
public:
    static constexpr const char* RESOURCE = "settings";
    static constexpr const char* STORE_PAGE_URL = "storePageUrl";

    // The value of a setting; empty (and an error in the log) when the file lacks it.
    static std::string Get(const std::string& name);
    static std::string StorePageUrl() { return Get(STORE_PAGE_URL); }
    // The settings of a document held in memory; throws XmlError on a malformed one.
    static std::map<std::string, std::string> Parse(std::string_view text, const std::string& documentName);
};

}  // namespace arc
