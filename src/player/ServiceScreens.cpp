/*
 * Connects a game-services implementation to screens instantiated from templates, with one id
 * source kept in a function-local static and shared by the static methods. Install stores the
 * source before it sets the two hooks, and each listing is built afresh from that source rather
 * than cached.
 */
#include "player/ServiceScreens.h"

#include <cctype>

#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/services/GameServices.h"
#include "player/LeaderboardScreen.h"

namespace arc {

namespace {
ServiceScreens::IdSource& Source() {
    static ServiceScreens::IdSource source;
    return source;
}

GameObject* MakeScreen(const char* templateName) {
    World& world = World::Current();
    return world.Instantiate(world.Library().LoadTemplate(templateName), world.Find("Canvas"));
}
}  // namespace

void ServiceScreens::Install(GameServices& services, IdSource ids) {
    Source() = std::move(ids);
    services.SetAchievementsScreen([] { OpenAchievements(); });
    services.SetLeaderboardsScreen([](const std::string& boardId) { OpenLeaderboards(boardId); });
}

// Calling an empty std::function throws, so the source is tested before it is called.
std::vector<NamedServiceId> ServiceScreens::Ids() { return Source() ? Source()() : std::vector<NamedServiceId>(); }

std::vector<NamedServiceId> ServiceScreens::IdsStartingWith(const std::string& prefix) {
    std::vector<NamedServiceId> found;
    // Ids() returns a fresh vector that the loop keeps alive, so moving entries out of it affects
    // nobody else.
    for (NamedServiceId& entry : Ids())
        if (entry.name.compare(0, prefix.size(), prefix) == 0) found.push_back(std::move(entry));
    return found;
}

std::string ServiceScreens::PhraseKeyOf(const std::string& settingName) {
    std::string key = settingName;
    // std::toupper is undefined for negative values, hence the cast through unsigned char.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

GameObject* ServiceScreens::OpenAchievements() { return MakeScreen(ACHIEVEMENTS_TEMPLATE); }

GameObject* ServiceScreens::OpenLeaderboards(const std::string& boardId) {
    GameObject* screen = MakeScreen(LEADERBOARD_TEMPLATE);
    if (LeaderboardScreen* board = screen ? screen->GetComponent<LeaderboardScreen>() : nullptr) board->SetBoard(boardId);
    return screen;
}

}  // namespace arc
