#include "web/WebGame.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "GameSetup.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/openal/OpenAlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "presentation/Language.h"
#include "web/LaterPackage.h"
#include "web/PageReplay.h"
#include "web/PageStatus.h"
#include "web/WebBackend.h"
#include "web/WebStorage.h"

namespace arc::web {

namespace {
// Where the page's data package puts the text resources and the built assets (src/web/CMakeLists.txt).
constexpr const char* RESOURCE_FOLDER = "/resources";
constexpr const char* ASSET_FOLDER = "/data";

// Everything the page keeps alive between animation frames, in the order it is made.
struct Game {
    CommandLine cl;
    std::unique_ptr<IAudioDevice> audio;
    std::unique_ptr<WebBackend> backend;
    std::unique_ptr<Engine> engine;
    double lastFrameAt = 0.0;
    bool pageClosing = false;  // SDL then reports the window closed; that is no news to show
};
Game* game = nullptr;  // made once, never freed: the page ends with the game

// clang-format off
// Hiding the page is the browser's way of quitting: what the desktop saves at exit is saved here.
EM_JS(void, JsListenForLeaving, (), {
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") _ArcWebPageHidden();
  });
  window.addEventListener("beforeunload", function () { _ArcWebPageClosing(); });
});
// clang-format on

void OpenWindowAndSound(Game& g) {
    if (!g.cl.mute) {
        std::string audioError;
        g.audio = OpenAlAudioDevice::Create(audioError);
        if (!g.audio) Debug::Log("no sound device (" + audioError + "); playing silently");
    }
    SdlOptions options;
    options.audio = g.audio.get();
    std::string error;
    std::unique_ptr<SdlBackend> sdl = SdlBackend::Create(options, error);
    if (!sdl) throw std::runtime_error("cannot open the canvas: " + error);
    g.backend = std::make_unique<WebBackend>(std::move(sdl));
}

void StartEngine(Game& g) {
    Resources::SetFolders(RESOURCE_FOLDER, ASSET_FOLDER);
    OpenWindowAndSound(g);
    g.engine = std::make_unique<Engine>(*g.backend);
    if (g.cl.mute) g.backend->Audio().SetMasterMute(true);
    // Online only with a server named by the page (?server=URL) or the settings; off by default.
    GameSetup::ChooseGameServices(g.cl);
    GameSetup::Install(*g.engine);
    PageReplay::Install(*g.engine);
    LaterPackage::Install(*g.engine);
    std::string error;
    if (!GameSetup::Start(*g.engine, g.cl, error)) throw std::runtime_error(error);
    const std::string language = PlayerPrefs::GetString(Language::PREF_LANGUAGE, Language::LANG_ENGLISH);
    PageStatus::SetText("language", language);
    PageStatus::Say("started (language " + language + ")");
}

void Stop(const std::string& why) {
    emscripten_cancel_main_loop();
    PlayerPrefs::Save();
    PageStatus::ShowFailure(why);
}

void RunFrame(void* arg) {
    Game& g = *static_cast<Game*>(arg);
    const double now = g.backend->Seconds();
    // A tab in the background gets no frames; coming back must not turn into a burst of steps.
    const float delta = static_cast<float>(std::min(now - g.lastFrameAt, 0.25));
    g.lastFrameAt = now;
    try {
        if (!g.engine->RunOneFrame(delta)) {
            if (g.pageClosing) return emscripten_cancel_main_loop();
            return Stop("Arc Rally has ended. Reload the page to play again.");
        }
    } catch (const std::exception& e) {
        return Stop(std::string("Arc Rally stopped: ") + e.what());
    }
    if (g.engine->FramesRun() == 1) {
        PageStatus::HideLoadingScreen();
        PageStatus::SetNumber("firstFrameMs", PageStatus::Milliseconds());
        PageStatus::Say("first frame");
        // What later screens need comes now, in the background.
        LaterPackage::Fetch();
    }
    PageStatus::SetNumber("frames", static_cast<double>(g.engine->FramesRun()));
}

void StartGame() {
    try {
        StartEngine(*game);
    } catch (const std::exception& e) {
        PageStatus::ShowFailure(std::string("Arc Rally could not start: ") + e.what());
        return;
    }
    JsListenForLeaving();
    game->lastFrameAt = game->backend->Seconds();
    // 0 frames per second: the browser's animation frames set the pace (and vsync).
    emscripten_set_main_loop_arg(&RunFrame, game, 0, 0);
}

// A race or a later screen straight from the page's query waits for the later package first.
void StartWhenLoaded() {
    if (LaterPackage::FirstSceneIsEarly(game->cl)) return StartGame();
    PageStatus::Say("waiting for the rest of the game");
    LaterPackage::Fetch(&StartGame);
}
}  // namespace

int StartInPage(const CommandLine& cl) {
    PageStatus::SetNumber("started", PageStatus::Milliseconds());
    PageStatus::HoldLoadingScreen();
    game = new Game();
    game->cl = cl;
    WebStorage::Load(&StartWhenLoaded);
    return 0;
}

}  // namespace arc::web

extern "C" EMSCRIPTEN_KEEPALIVE void ArcWebPageHidden() { arc::PlayerPrefs::Save(); }

extern "C" EMSCRIPTEN_KEEPALIVE void ArcWebPageClosing() {
    if (arc::web::game) arc::web::game->pageClosing = true;
}
