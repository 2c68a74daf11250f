// Pictures of the store for looking at: each tab and the sandbox purchase dialog, in a window of
// the phone's shape, over the layout test screen.
//
//   store_shots OUT_FOLDER [language-english|language-swedish] [WIDTHxHEIGHT]
// writes OUT_FOLDER/store-<tab>-<language>.png for the four tabs and .../store-dialog-<language>.png
// (a window of another size than the phone's 540x960 adds -<width>x<height> before .png).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "GameSetup.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"
#include "platform/Storage.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Button.h"
#include "player/DiamondHandler.h"
#include "player/PurchaseHandler.h"
#include "player/SaveHandler.h"
#include "player/StoreCanvasController.h"
#include "player/StoreComponents.h"
#include "presentation/Language.h"

using namespace arc;

namespace {
// The first 20 frames let the screen settle after a change. The request is then served by the one
// frame that follows, so that frame must not be dropped.
void Shoot(Engine& engine, const std::string& path) {
    engine.Run(20);
    engine.RequestScreenshot(path);
    engine.Run(1);
    std::printf("%s\n", path.c_str());
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_shots OUT_FOLDER [language] [WIDTHxHEIGHT]\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string language = argc > 2 ? argv[2] : Language::LANG_ENGLISH;
    const std::string scratch = std::filesystem::temp_directory_path() / ("arc-store-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    Storage::SetPersistentDataPath(scratch);
    Storage::SetConfigPath(scratch);
    PlayerPrefs::Reload();
    PlayerPrefs::SetString(Language::PREF_LANGUAGE, language);
    Resources::SetFolders(GameSetup::ResourceFolder(), GameSetup::AssetFolder());

    SdlOptions window;
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &window.width, &window.height) != 2) {
        std::fprintf(stderr, "store_shots: the window size reads WIDTHxHEIGHT\n");
        return 2;
    }
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(window, error);
    if (!backend) {
        std::fprintf(stderr, "store_shots: %s\n", error.c_str());
        return 1;
    }
    backend->Audio().SetMasterMute(true);
    Engine engine(*backend);
    GameSetup::Install(engine);
    RegisterStoreComponents();
    InstallStore(engine);
    Language::Instance().LoadLanguage();
    engine.GetWorld().LoadSceneNow("UiLayoutTest", false);
    SaveHandler::Instance().GetSaveData().diamondsCount = 120;
    SaveHandler::Instance().GetSaveData().boughtOneTimeProducts.push_back(PurchaseHandler::ProductId(PurchaseHandler::STARTER_PACK_SMALL));
    PurchaseHandler::Instance().InitializePurchaseModule();
    engine.Run(30);

    World& world = engine.GetWorld();
    GameObject* store = world.Instantiate(world.Library().LoadTemplate("templates/Store"), world.Find("Canvas"));
    engine.Run(1);
    auto* controller = store->GetComponent<StoreCanvasController>();
    const bool phone = window.width == SdlOptions().width && window.height == SdlOptions().height;
    const std::string suffix = "-" + language.substr(language.find('-') + 1) +
                               (phone ? "" : "-" + std::to_string(window.width) + "x" + std::to_string(window.height)) + ".png";
    controller->OpenTrophyTicketTab();
    Shoot(engine, out + "/store-blue" + suffix);
    controller->OpenGrandPrixTicketTab();
    Shoot(engine, out + "/store-green" + suffix);
    controller->OpenDiamondTab();
    Shoot(engine, out + "/store-diamonds" + suffix);
    controller->OpenMiscTab();
    Shoot(engine, out + "/store-packs" + suffix);
    controller->OpenTrophyTicketTab();
    controller->OnBuyButtonClicked(StoreCanvasController::ItemType::TrophyTicket, 25, 70);
    Shoot(engine, out + "/store-confirm" + suffix);
    controller->OnBuyButtonClicked(StoreCanvasController::ItemType::GrandPrixTicket, 30, 300);
    Shoot(engine, out + "/store-toofew" + suffix);
    controller->OpenDiamondTab();
    store->FindInSubtree("TabContainerDiamond")->Child(5)->FindInSubtree("BuyButton")->GetComponent<Button>()->Press();
    Shoot(engine, out + "/store-dialog" + suffix);
    std::filesystem::remove_all(scratch);
    return 0;
}
