#include "presentation/GameSettings.h"

#include <map>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/XmlReader.h"

namespace arc {

std::map<std::string, std::string> GameSettings::Parse(std::string_view text, const std::string& documentName) {
    std::map<std::string, std::string> table;
    XmlReader reader(text, documentName);
    while (reader.Read()) {
        if (reader.Kind() != XmlReader::NodeKind::Element || reader.Name() != "setting") continue;
        const auto name = reader.Attribute("name");
        const auto value = reader.Attribute("value");
        if (!name || !value) reader.Fail("a setting needs a name and a value");
        table[*name] = *value;
    }
    return table;
}

namespace {
using SettingTable = std::map<std::string, std::string>;

SettingTable ReadSettings() {
    std::string text;
    try {
        text = Resources::ReadText(GameSettings::RESOURCE);
    } catch (const ResourceError& e) {
        // Without its settings the game still runs; the links and services that need them log.
        Debug::LogError(std::string("no game settings: ") + e.what());
        return {};
    }
    return GameSettings::Parse(text, std::string(GameSettings::RESOURCE) + ".xml");
}
}  // namespace

std::string GameSettings::Get(const std::string& name) {
    // Read once, so a resource that could not be loaded leaves the table empty for the rest of the
    // run, and each Get then logs its own error.
    static const SettingTable settings = ReadSettings();
    auto it = settings.find(name);
    if (it != settings.end()) return it->second;
    Debug::LogError("no setting named '" + name + "' in " + RESOURCE + ".xml");
    return {};
}

}  // namespace arc
