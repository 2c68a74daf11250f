#pragma once
// The game's own screens of the game services: the achievements screen and the leaderboard
// screen, opened by GameServices::ShowAchievements() and ShowLeaderboards(boardId) once Install
// has hooked them into a game-services implementation (hooks belong to the implementation: call
// Install again after GameServices::SetInstance).
//
//   ServiceScreens::Install(GameServices::Instance(), ServiceScreens::IdsOf<GameServiceIds>());
//
// The screens list the achievements and leaderboards of the game's identifier table: every
// setting named "achievement_..." or "leaderboard_..." with its value. The table comes in as a
// source that is asked each time a screen opens, so reading it waits until it is needed. A
// setting's texts are phrase keys made from its name: "achievement_complete_10_challenges" has
// the name ACHIEVEMENT_COMPLETE_10_CHALLENGES and the description ACHIEVEMENT_COMPLETE_10_CHALLENGES_TEXT;
// a leaderboard's title is its upper-cased name.
//
// A screen is made from its template under the scene object "Canvas" (a root of the newest scene
// when there is none).
#include <functional>
#include <string>
#include <vector>

namespace arc {

class GameObject;
class GameServices;

struct NamedServiceId {
    std::string name;  // the setting name ("leaderboard_challenge_course_5")
    std::string id;    // the identifier the game services issued
};

class ServiceScreens {
public:
    using IdSource = std::function<std::vector<NamedServiceId>()>;

    static constexpr const char* ACHIEVEMENTS_TEMPLATE = "templates/AchievementsScreen";
    static constexpr const char* LEADERBOARD_TEMPLATE = "templates/LeaderboardScreen";

    // Hooks both screens into the implementation and keeps the source for them.
    static void Install(GameServices& services, IdSource ids);
    // The settings of the installed source, in its order; empty without one.
    static std::vector<NamedServiceId> Ids();
    // The settings whose name starts with the prefix ("achievement_", "leaderboard_").
    static std::vector<NamedServiceId> IdsStartingWith(const std::string& prefix);
    // "achievement_won_1_championship_race" -> "ACHIEVEMENT_WON_1_CHAMPIONSHIP_RACE".
    static std::string PhraseKeyOf(const std::string& settingName);

    static GameObject* OpenAchievements();
    // An empty id shows every leaderboard.
    static GameObject* OpenLeaderboards(const std::string& boardId);

    // A source reading an identifier table with Instance() and Settings() (GameServiceIds).
    template <class Table>
    static IdSource IdsOf() {
        return [] {
            const Table& table = Table::Instance();
            std::vector<NamedServiceId> ids;
            for (const auto& setting : Table::Settings()) ids.push_back({setting.name, table.*(setting.value)});
            return ids;
        };
    }
};

}  // namespace arc
