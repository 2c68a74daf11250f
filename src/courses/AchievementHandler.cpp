#include "courses/AchievementHandler.h"

#include <algorithm>
#include <vector>

#include "courses/CourseStatisticHandler.h"
#include "courses/GameServiceIds.h"
#include "platform/Log.h"
#include "platform/services/GameServices.h"
#include "player/SaveHandler.h"

namespace arc {

namespace {
// The order here is the order of reporting. A new type needs an entry here as well as a case in
// both switches below, or it is never reported.
constexpr AchievementHandler::Type CHALLENGE_TYPES[] = {
    AchievementHandler::Type::Challenge10, AchievementHandler::Type::Challenge50, AchievementHandler::Type::Challenge100,
    AchievementHandler::Type::Challenge150, AchievementHandler::Type::Challenge200};

// Hands out the list inside the live save data, so a push_back through this reference changes what
// the next Save writes.
std::vector<std::string>& ClearedAchievements() { return SaveHandler::Instance().GetSaveData().clearedAchievements; }
}  // namespace

AchievementHandler& AchievementHandler::Instance() {
    static AchievementHandler instance;
    return instance;
}

int AchievementHandler::GetTrophyLimit(Type type) {
    switch (type) {
        case Type::Challenge10: return 10;
        case Type::Challenge50: return 50;
        case Type::Challenge100: return 100;
        case Type::Challenge150: return 150;
        case Type::Challenge200: return 200;
    }
    return 0;
}

std::string AchievementHandler::GetIdFromType(Type type) const {
    const GameServiceIds& ids = GameServiceIds::Instance();
    switch (type) {
        case Type::Challenge10: return ids.achievement_complete_10_challenges;
        case Type::Challenge50: return ids.achievement_complete_50_challenges;
        case Type::Challenge100: return ids.achievement_complete_100_challenges;
        case Type::Challenge150: return ids.achievement_complete_150_challenges;
        case Type::Challenge200: return ids.achievement_complete_200_challenges;
    }
    return "";
}

bool AchievementHandler::IsAchievementCleared(Type type) const {
    const std::vector<std::string>& cleared = ClearedAchievements();
    return std::find(cleared.begin(), cleared.end(), GetIdFromType(type)) != cleared.end();
}

// Appends without looking for a duplicate; the caller checks IsAchievementCleared first.
void AchievementHandler::SetAchievementCleared(Type type) {
    ClearedAchievements().push_back(GetIdFromType(type));
    SaveHandler::Instance().Save();
}

void AchievementHandler::ReportChallengeAchievements() {
    GameServices& services = GameServices::Instance();
    if (!services.IsSignedIn()) return;
    const int trophies = CourseStatisticHandler::Instance().GetTotalTrophiesWon();
    for (const Type type : CHALLENGE_TYPES) {
        if (trophies < GetTrophyLimit(type) || IsAchievementCleared(type)) continue;
        services.ReportAchievementProgress(GetIdFromType(type), 100.0, [type](bool success) {
            Debug::Log("Report " + std::to_string(GetTrophyLimit(type)) + " challenges cleared: " + (success ? "True" : "False"));
            // Two laps may finish before the first reply comes: record the id once.
            AchievementHandler& handler = AchievementHandler::Instance();
            if (success && !handler.IsAchievementCleared(type)) handler.SetAchievementCleared(type);
        });
    }
}

}  // namespace arc
