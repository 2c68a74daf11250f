#pragma once
// The challenge achievements: unlocked at 10, 50, 100, 150 and 200 trophies, reported to the
// game services once each. The record of which were reported is the save record's
// clearedAchievements list (read anew on every call, so a replaced record is used at once); the
// handler itself holds nothing.
//
// A report that fails, or one not made because the player was signed out, leaves no record and is
// made again after the next finished challenge lap.
#include <string>

namespace arc {

class AchievementHandler {
public:
    enum class Type { Challenge10 = 0, Challenge50 = 1, Challenge100 = 2, Challenge150 = 3, Challenge200 = 4 };

    // Created on first access; lives for the run.
    static AchievementHandler& Instance();

    // The trophy total at which a type unlocks (10 ... 200); 0 for a value outside the type.
    static int GetTrophyLimit(Type type);
    // The game-service id of achievement_complete_10_challenges ... _200_challenges; empty for a
    // value outside the type.
    std::string GetIdFromType(Type type) const;
    bool IsAchievementCleared(Type type) const;
    // Records the type's id in clearedAchievements and saves.
    void SetAchievementCleared(Type type);

    // After every finished challenge lap (the result screen): when signed in, reports progress 100
    // for every type, Challenge10 first, whose limit the trophy total has reached and that is not
    // recorded yet; a successful reply records it. Signed out: nothing.
    void ReportChallengeAchievements();
};

}  // namespace arc
