// Draws one of the counter pieces, popups or service screens in a window and saves a screenshot:
// for looking at them before a screen of the game uses them.
//
//   counters_preview counters|daily|ticket|blueticket|newticket|diamond|achievements|leaderboards english|swedish OUT.png
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "courses/GameServiceIds.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"
#include "platform/Storage.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/FakeGameServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/UiSystem.h"
#include "presentation/PresentationComponents.h"
#include "player/CounterComponents.h"
#include "player/DeviceClock.h"
#include "player/DiamondHandler.h"
#include "player/ServiceScreens.h"
#include "player/TicketHandler.h"
#include "player/TicketPopupController.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/UiUtil.h"
#include "player/SaveHandler.h"

using namespace arc;

namespace {
// Pins a piece by its top left corner: both anchors and the pivot are set to the canvas's top
// left, so `at` is an offset from there. {20, -30} puts the piece 20 units in from the left edge
// and 30 below the top one.
GameObject* Piece(World& world, GameObject* canvas, const char* name, Vec2 at) {
    GameObject* piece = world.Instantiate(world.Library().LoadTemplate(name), canvas);
    RectTransform& rect = *piece->rectTransform();
    rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = at;
    return piece;
}

// Signs the fake player in first, because the achievements screen shows everything locked to a
// signed-out player, whatever `unlocked` holds. The boards cover different cases: the player
// behind the leader, the player as the leader, and a leader without a time of the player's own.
// Boards left out have no times to show. Scores are in milliseconds, so 41230 is 41.23 s.
std::shared_ptr<FakeGameServices> PreviewServices() {
    auto services = std::make_shared<FakeGameServices>();
    services->SetSignedIn(true);
    const GameServiceIds& ids = GameServiceIds::Instance();
    services->unlocked = {ids.achievement_complete_10_challenges, ids.achievement_complete_50_challenges,
                          ids.achievement_won_1_championship_race, ids.achievement_kv6_series_champion};
    services->boards[ids.leaderboard_challenge_course_5].scores = {{41230, 1, "rally-fox", ""}};
    services->boards[ids.leaderboard_challenge_course_5].playerScore = LeaderboardScore{45870, 12, "fake-player", ""};
    services->boards[ids.leaderboard_challenge_course_10].scores = {{63015, 1, "fake-player", ""}};
    services->boards[ids.leaderboard_challenge_course_10].playerScore = LeaderboardScore{63015, 1, "fake-player", ""};
    services->boards[ids.leaderboard_kv6_series_championship].scores = {{312450, 1, "gravel-queen", ""}};
    return services;
}

void Open(const std::string& what, World& world, GameObject* canvas) {
    if (what == "counters") {
        Piece(world, canvas, "templates/BlueTicketCounter", {20.0f, -30.0f});
        Piece(world, canvas, "templates/GreenTicketCounter", {375.0f, -30.0f});
        Piece(world, canvas, "templates/DiamondCounter", {730.0f, -30.0f});
        TicketHandler::Instance().UseChallengeTicket();
        TicketHandler::Instance().UseCareerTicket();
        DiamondHandler::Instance().IncreaseDiamonds(1250);
        Piece(world, canvas, "templates/BlueTicketCounter", {20.0f, -200.0f});
    } else if (what == "ticket" || what == "blueticket") {
        TicketHandler::Instance().UseCareerTicket();
        TicketHandler::Instance().UseChallengeTicket();
        GameObject* popup = world.Instantiate(world.Library().LoadTemplate("templates/TicketPopup"), canvas);
        popup->GetComponent<TicketPopupController>()->SetTicketType(
            what == "ticket" ? TicketHandler::TicketType::GreenTicket : TicketHandler::TicketType::BlueTicket);
    } else if (what == "newticket") {  // a new player's: every free ticket in hand
        world.Instantiate(world.Library().LoadTemplate("templates/TicketPopup"), canvas);
    } else if (what == "daily") {
        for (int i = 0; i < 3; ++i) SaveHandler::Instance().GetSaveData().rewardGivenDates.push_back(260101 + i);
        world.Instantiate(world.Library().LoadTemplate("templates/DailyRewardPopup"), canvas);
    } else if (what == "diamond") {
        world.Instantiate(world.Library().LoadTemplate("templates/DiamondPopup"), canvas);
    } else if (what == "achievements") {
        GameServices::Instance().ShowAchievements();
    } else {
        GameServices::Instance().ShowLeaderboards();
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: counters_preview counters|daily|ticket|blueticket|newticket|diamond|achievements|leaderboards english|swedish OUT.png\n");
        return 2;
    }
    char folder[] = "/tmp/arc-counters-preview-XXXXXX";
    Storage::SetPersistentDataPath(mkdtemp(folder));
    Storage::SetConfigPath(folder);
    Resources::SetFolders(ARC_SOURCE_DIR "/resources", ARC_TEST_DATA_DIR);
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(SdlOptions(), error);
    if (!backend) {
        std::fprintf(stderr, "counters_preview: %s\n", error.c_str());
        return 1;
    }
    Engine engine(*backend);
    backend->Audio().SetMasterMute(true);
    // What the game's start-up installs, and the counters.
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterPresentationComponents();
    RegisterCounterComponents();
    InstallUi(engine);
    InstallGameServicePump(engine);
    GameServices::SetInstance(PreviewServices());
    ServiceScreens::Install(GameServices::Instance(), ServiceScreens::IdsOf<GameServiceIds>());
    PlayerPrefs::SetString(Language::PREF_LANGUAGE, std::string("language-") + argv[2]);
    Language::Instance().LoadLanguage();
    EnsureAudioHandler();
    DeviceClock::Set(DateTime::FromCivil(2026, 12, 23, 14, 0, 0, DateTimeKind::Local));

    World& world = engine.GetWorld();
    world.CreateScene("Preview");
    GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    canvas->rectTransform()->sizeDelta = {1080.0f, 1920.0f};
    GameObject* backdrop = world.CreateObject("Backdrop", canvas, true);
    Image* ground = backdrop->AddComponent<Image>();
    ground->sprite = Resources::GetSprite("ui/white");
    ground->color = Color{0.30f, 0.55f, 0.42f, 1.0f};
    UiUtil::RectTransformToFullscreen(*backdrop);
    Open(argv[1], world, canvas);
    engine.Run(89);
    engine.RequestScreenshot(argv[3]);
    engine.Run(1);
    std::filesystem::remove_all(folder);
    return 0;
}
