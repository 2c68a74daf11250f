#pragma once
// The identifiers the game services issued for the game's achievements and leaderboards. They
// are settings of the game-services account, not code: read once from the text resource
// "game-services", one <setting name="..." value="..."/> per identifier.
//
//   GameServiceIds::Instance().achievement_complete_10_challenges
//
// The member names are the setting names. Every setting must be present exactly once, with a
// value, and no other may be: anything else fails the load with
// CatalogueError("game-services.xml:LINE: what was expected") and installs nothing (a failed first
// load is tried again at the next access).
//
// The course catalogue carries the leaderboard of each course itself (its leaderboardId), which
// must be the value of leaderboard_challenge_course_N for course number N.
#include <string>
#include <vector>

namespace arc {

class GameServiceIds {
public:
    // Read on first access from the "game-services" resource.
    static const GameServiceIds& Instance();
    // Installs a table read from a given document (tests), or forgets it.
    static const GameServiceIds& InstallFrom(const std::string& settingsXml);
    static void Reset();

    // The value of a setting by its name; empty for a name that is not a setting.
    const std::string& Get(const std::string& settingName) const;
    // The leaderboard of challenge course number 5, 10, ..., 40; empty for any other number.
    const std::string& GetCourseLeaderboard(int courseNumber) const;

    std::string achievement_complete_10_challenges;
    std::string achievement_complete_50_challenges;
    std::string achievement_complete_100_challenges;
    std::string achievement_complete_150_challenges;
    std::string achievement_complete_200_challenges;

    std::string achievement_won_1_championship_race;
    std::string achievement_won_10_championship_races;
    std::string achievement_won_25_championship_races;
    std::string achievement_won_50_championship_races;
    std::string achievement_won_75_championship_races;
    std::string achievement_won_100_championship_races;

    std::string achievement_kv6_series_champion;
    std::string achievement_kv8_series_champion;
    std::string achievement_kv6_series_dominator;
    std::string achievement_kv8_series_dominator;

    std::string leaderboard_challenge_course_5;
    std::string leaderboard_challenge_course_10;
    std::string leaderboard_challenge_course_15;
    std::string leaderboard_challenge_course_20;
    std::string leaderboard_challenge_course_25;
    std::string leaderboard_challenge_course_30;
    std::string leaderboard_challenge_course_35;
    std::string leaderboard_challenge_course_40;

    std::string leaderboard_kv6_series_championship;
    std::string leaderboard_kv8_series_championship;

    // Every setting, in the order above: the keywords of the resource live here.
    struct Setting {
        const char* name;
        std::string GameServiceIds::*value;
    };
    static const std::vector<Setting>& Settings();
};

}  // namespace arc
