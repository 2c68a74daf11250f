// Shows the sandbox's rewarded video over the layout test screen and writes a screenshot:
//   video_preview OUT.png [SECONDS]   (SECONDS into the video; past 8 shows its end)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/UiSystem.h"
#include "player/AdComponents.h"
#include "player/RewardedVideoPanel.h"
#include "presentation/Language.h"
#include "presentation/PresentationComponents.h"

int main(int argc, char** argv) {
    using namespace arc;
    if (argc < 2) return 2;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
    Resources::SetFolders(ARC_SOURCE_DIR "/resources", ARC_TEST_DATA_DIR);
    std::string error;
    SdlOptions options;
    auto backend = SdlBackend::Create(options, error);
    if (!backend) {
        std::fprintf(stderr, "video_preview: %s\n", error.c_str());
        return 1;
    }
    Engine engine(*backend);
    backend->Audio().SetMasterMute(true);
    // The start-up of the game, with only the libraries this screen needs.
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterPresentationComponents();
    InstallUi(engine);
    RegisterAdComponents();
    InstallAdServices(engine);
    Language::Instance().LoadLanguage();
    engine.GetWorld().LoadSceneNow("UiLayoutTest", false);
    engine.Run(2);
    RewardedVideoPanel::Open("BlueTicketReward", [](RewardedAds::ShowResult) {});
    engine.Run(static_cast<int>(seconds * 60.0));
    engine.RequestScreenshot(argv[1]);
    engine.Run(1);
    return 0;
}
