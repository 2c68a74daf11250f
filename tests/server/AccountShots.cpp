// Pictures of the settings screen's online account panel, for looking at (not a test; run by
// hand under Xvfb). Starts arcrally-server on loopback, signs the game in online, then shows
// the settings screen and the panel: after a refused name, with a pairing code, and with a code
// being typed.
//
//   account_shots OUT_FOLDER [language-english|language-swedish] [WIDTHxHEIGHT]
// writes OUT_FOLDER/online-account-{settings,panel}<suffix>.png.
#include <chrono>
#include <cstdio>
#include <thread>

#include "../ShotSession.h"
#include "GameSetup.h"
#include "ServerFixture.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/services/OnlineGameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "shell/OnlineAccountPanel.h"

using namespace arc;

int main(int argc, char** argv) {
    test::ShotSession s;
    if (!test::OpenShotSession("account_shots", argc, argv, s)) return 2;
    GameSetup::RegisterComponents();
    Language::Instance().LoadLanguage();
    Debug::SetQuietBelow(LogLevel::Warning);
    test::ScratchFolder data("arc-shots-server");
    test::ServerProcess server(data.Path(), "sqlite");

    OnlineGameServices::Options options;
    options.serverUrl = server.Url();
    auto services = std::make_shared<OnlineGameServices>(options);
    GameServices::SetInstance(services);
    Engine engine(*s.backend);
    GameSetup::Install(engine);
    services->SignIn([](bool, const std::string&) {});
    const auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.RunOneFrame(Time::FIXED_DELTA_TIME);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    const auto press = [&](const char* name) {
        if (GameObject* o = engine.GetWorld().Find(name)) o->GetComponent<Button>()->Press();
        step(2);
    };
    const auto shoot = [&](const char* what) {
        const std::string path = s.out + "/online-account-" + what + s.Suffix();
        engine.RequestScreenshot(path);
        step(1);
        std::printf("%s\n", path.c_str());
    };
    step(10);
    engine.GetWorld().LoadSceneNow("Settings", false);
    step(30);
    shoot("settings");

    press("OnlineAccountButton");
    OnlineAccountPanel* panel = OnlineAccountPanel::Instance();
    panel->NameField()->SetValue("Admin Åsa");
    press("ChangeNameButton");
    step(40);
    press("PairButton");
    step(40);
    press("UseCodeButton");
    panel->CodeField()->Type("K7QM");
    step(20);
    shoot("panel");
    GameServices::Reset();
    return 0;
}
