/*
 * Keeps the active service in one shared slot that both requests and the frame's pump read.
 * Instance fills an empty slot with the local implementation, while the pump only looks and so
 * never creates one. The screen hooks belong to the instance, so a newly installed service starts
 * without them.
 */
#include "platform/services/GameServices.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/LocalGameServices.h"

namespace arc {

namespace {
// A function-local static is built on first use, so the slot is ready even for code that runs
// during static initialization.
std::shared_ptr<GameServices>& Slot() {
    static std::shared_ptr<GameServices> services;
    return services;
}
}  // namespace

GameServices& GameServices::Instance() {
    std::shared_ptr<GameServices>& slot = Slot();
    if (!slot) slot = std::make_shared<LocalGameServices>();
    return *slot;
}

void GameServices::SetInstance(std::shared_ptr<GameServices> services) { Slot() = std::move(services); }

std::shared_ptr<GameServices> GameServices::Existing() { return Slot(); }

void GameServices::ShowAchievements() {
    if (achievementsScreen) achievementsScreen();
    else Debug::Log("GameServices: no achievements screen installed");
}

void GameServices::ShowLeaderboards(const std::string& boardId) {
    if (leaderboardsScreen) leaderboardsScreen(boardId);
    else Debug::Log("GameServices: no leaderboards screen installed");
}

void PumpGameServiceCallbacks() {
    // Held for the whole pump: a reply may install another implementation, and the one whose
    // replies are running must outlive them.
    std::shared_ptr<GameServices> services = GameServices::Existing();
    if (services) services->PumpReplies();
}

void InstallGameServicePump(Engine& engine) { engine.AddServicePass(&PumpGameServiceCallbacks); }

}  // namespace arc
