// Pictures of the settings screen's online account panel, for looking at (not a test; run by
// hand under Xvfb). Starts arcrally-server on loopback, signs the game in online, then shows
// the settings screen and the panel: after a refused name, with a pairing code, and with a code
// being typed; then as a phone player sees it, with the game's keyboard under a name being
// typed and under the code field (fingers through SDL's touch events).
//
//   account_shots OUT_FOLDER [language-english|language-swedish] [WIDTHxHEIGHT]
// writes OUT_FOLDER/online-account-{settings,panel,keyboard-name-shift,keyboard-name,keyboard-code}<suffix>.png.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "../ShotSession.h"
#include "GameSetup.h"
#include "ServerFixture.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Screen.h"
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

    // A finger: down and up on the object's middle, as SDL reports a touch screen.
    const auto tap = [&](const std::string& name) {
        GameObject* o = engine.GetWorld().Find(name);
        if (!o || !o->rectTransform()) return (void)std::fprintf(stderr, "account_shots: no %s\n", name.c_str());
        Vec2 c[4];
        o->rectTransform()->WorldCorners(c);
        const Vec2 at = Screen::CanvasToWindow({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 1;
            e.tfinger.x = at.x / static_cast<float>(Screen::WindowPixelWidth());
            e.tfinger.y = at.y / static_cast<float>(Screen::WindowPixelHeight());
            SDL_PushEvent(&e);
            step(2);
        }
    };
    panel->CodeField()->EndEditing();
    tap("NameField");
    for (int i = 0; i < 9; ++i) tap("BackspaceKey");
    for (const char* key : {"Key å", "Key s", "Key a", "SpaceKey"}) tap(key);
    step(20);
    shoot("keyboard-name-shift");  // a new word: Shift on by itself
    tap("Key e");
    step(20);
    shoot("keyboard-name");
    tap("DoneKey");
    tap("CodeField");
    for (const char* key : {"Key 4", "Key q"}) tap(key);
    step(20);
    shoot("keyboard-code");
    GameServices::Reset();
    return 0;
}
