/*
 * Loads the game-service identifiers from an XML text into one process-wide object and looks them
 * up by name. Settings() ties each name to its member, and the parser, the check for missing
 * entries and Get all work through it. Instance fills the slot on first use through InstallFrom,
 * which parses the whole text before it replaces anything. References handed out point into the
 * installed object, so they must not be kept across InstallFrom or Reset.
 */
#include "courses/GameServiceIds.h"

#include <memory>

#include "courses/CourseXmlParser.h"
#include "platform/Resources.h"
#include "platform/XmlReader.h"

namespace arc {

namespace {
constexpr const char* DOCUMENT_NAME = "game-services.xml";

// Null until the first install and again after Reset, which is how Instance knows that it has to
// load.
std::unique_ptr<GameServiceIds>& Slot() {
    static std::unique_ptr<GameServiceIds> instance;
    return instance;
}

const GameServiceIds::Setting* FindSetting(const std::string& name) {
    for (const auto& setting : GameServiceIds::Settings())
        if (name == setting.name) return &setting;
    return nullptr;
}

[[noreturn]] void Fail(const XmlReader& r, const std::string& message) {
    throw CatalogueError(r.DocumentName() + ":" + std::to_string(r.Line()) + ": " + message);
}

// Takes one <setting>, which must name a setting not seen before and give it a value.
void ReadSetting(const XmlReader& r, GameServiceIds& ids) {
    // A missing name reads as empty, which matches no setting, so it fails together with the
    // unknown names.
    const std::string name = r.Attribute("name").value_or("");
    const GameServiceIds::Setting* setting = FindSetting(name);
    if (!setting) Fail(r, "<setting> needs the name of a game-service setting, found '" + name + "'");
    // A non-empty member means the setting was already read; this holds because an empty value is
    // refused below.
    if (!(ids.*setting->value).empty()) Fail(r, "setting '" + name + "' given twice");
    const std::string value = r.Attribute("value").value_or("");
    if (value.empty()) Fail(r, "setting '" + name + "' needs a value");
    ids.*setting->value = value;
}

GameServiceIds Parse(const std::string& settingsXml) {
    GameServiceIds ids;
    try {
        XmlReader r(settingsXml, DOCUMENT_NAME);
        while (r.Read())
            if (r.Kind() == XmlReader::NodeKind::Element && r.Name() == "setting") ReadSetting(r, ids);
    } catch (const XmlError& e) {
        // Reader errors become CatalogueError, so callers have one type to catch; those thrown by
        // ReadSetting pass through unchanged.
        throw CatalogueError(e.what());
    }
    // Only the end of the document shows what is missing, so this message carries no line number.
    for (const auto& setting : GameServiceIds::Settings())
        if ((ids.*setting.value).empty())
            throw CatalogueError(std::string(DOCUMENT_NAME) + ": the setting '" + setting.name + "' is missing");
    return ids;
}
}  // namespace

// Name and member come from one token, so the two cannot drift apart.
#define ARC_SETTING(name) GameServiceIds::Setting{#name, &GameServiceIds::name}

const std::vector<GameServiceIds::Setting>& GameServiceIds::Settings() {
    static const std::vector<Setting> settings = {
        ARC_SETTING(achievement_complete_10_challenges),     ARC_SETTING(achievement_complete_50_challenges),
        ARC_SETTING(achievement_complete_100_challenges),    ARC_SETTING(achievement_complete_150_challenges),
        ARC_SETTING(achievement_complete_200_challenges),    ARC_SETTING(achievement_won_1_championship_race),
        ARC_SETTING(achievement_won_10_championship_races),  ARC_SETTING(achievement_won_25_championship_races),
        ARC_SETTING(achievement_won_50_championship_races),  ARC_SETTING(achievement_won_75_championship_races),
        ARC_SETTING(achievement_won_100_championship_races), ARC_SETTING(achievement_kv6_series_champion),
        ARC_SETTING(achievement_kv8_series_champion),        ARC_SETTING(achievement_kv6_series_dominator),
        ARC_SETTING(achievement_kv8_series_dominator),       ARC_SETTING(leaderboard_challenge_course_5),
        ARC_SETTING(leaderboard_challenge_course_10),        ARC_SETTING(leaderboard_challenge_course_15),
        ARC_SETTING(leaderboard_challenge_course_20),        ARC_SETTING(leaderboard_challenge_course_25),
        ARC_SETTING(leaderboard_challenge_course_30),        ARC_SETTING(leaderboard_challenge_course_35),
        ARC_SETTING(leaderboard_challenge_course_40),        ARC_SETTING(leaderboard_kv6_series_championship),
        ARC_SETTING(leaderboard_kv8_series_championship),
    };
    return settings;
}

#undef ARC_SETTING

const GameServiceIds& GameServiceIds::Instance() {
    if (!Slot()) InstallFrom(Resources::ReadText("game-services"));
    return *Slot();
}

const GameServiceIds& GameServiceIds::InstallFrom(const std::string& settingsXml) {
    // If Parse throws, the assignment never happens and the previous table stays.
    Slot() = std::make_unique<GameServiceIds>(Parse(settingsXml));
    return *Slot();
}

void GameServiceIds::Reset() { Slot().reset(); }

const std::string& GameServiceIds::Get(const std::string& settingName) const {
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    const Setting* setting = FindSetting(settingName);
    return setting ? this->*setting->value : none;
}

const std::string& GameServiceIds::GetCourseLeaderboard(int courseNumber) const {
    // Number 5 gives leaderboard_challenge_course_5; 7 gives a name that is not in the table,
    // hence an empty string.
    return Get("leaderboard_challenge_course_" + std::to_string(courseNumber));
}

}  // namespace arc
