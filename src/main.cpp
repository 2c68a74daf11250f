// Arc Rally: the command line, the choice of backend, and the frame loop.
//
// On the desktop the game is two programs built from this file: `arcrally` has everything but
// the window, sound and network libraries (the tools, the headless game), so that a replay or a
// save check starts in a few milliseconds; for a window it hands the same command line over to
// `arcrally-desktop` beside it (ARC_DESKTOP_GAME), which has SDL and OpenAL too.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/CommandLine.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "platform/headless/HeadlessBackend.h"
#include "GameSetup.h"

#if ARC_HAVE_SDL
#include "platform/openal/OpenAlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#endif
#ifdef __EMSCRIPTEN__
#include "web/WebGame.h"
#endif

namespace {

using namespace arc;

constexpr const char* LOG_FILE = "arcrally.log";

std::unique_ptr<IBackend> MakeBackend(const CommandLine& cl, std::unique_ptr<IAudioDevice>& audio, std::string& error) {
    if (cl.headless) return std::make_unique<HeadlessBackend>();
#if ARC_HAVE_SDL
    if (!cl.mute) {
        std::string audioError;
        audio = OpenAlAudioDevice::Create(audioError);
        if (!audio) Debug::Log("no sound device (" + audioError + "); playing silently");
    }
    SdlOptions options;
    options.fullscreen = cl.fullscreen;
    options.frameStats = cl.frameStats;
    if (cl.drawing == "gpu") options.drawing = SdlOptions::Drawing::Gpu;
    if (cl.drawing == "software") options.drawing = SdlOptions::Drawing::Software;
    options.width = cl.width;
    options.height = cl.height;
    options.audio = audio.get();
    return SdlBackend::Create(options, error);
#else
    (void)cl;
    (void)audio;
    error = "this build has no window support";
    return nullptr;
#endif
}

#ifdef ARC_DESKTOP_GAME
// Replaces this process with the windowed game, on the same command line; returns only when
// that program cannot be started.
int StartDesktopGame(char** argv) {
    const std::string desktop = GameSetup::ExecutableFolder() + "/" + ARC_DESKTOP_GAME;
    ::execv(desktop.c_str(), argv);
    std::fprintf(stderr, "arcrally: cannot open a window: cannot start %s: %s (use --headless to run without one)\n",
                 desktop.c_str(), std::strerror(errno));
    return 1;
}
#endif

int RunGame(const CommandLine& cl) {
    if (!cl.dataDir.empty()) Storage::SetPersistentDataPath(cl.dataDir);
    if (!cl.configDir.empty()) Storage::SetConfigPath(cl.configDir);
    GameSetup::UseGameFolders();
    // The log goes to standard error and to a file of this run's in the data folder.
    if (Storage::MakeFolders(Storage::PersistentDataPath()))
        Debug::SetLogFile(Storage::PersistentDataPath() + "/" + LOG_FILE);

    std::unique_ptr<IAudioDevice> audio;
    std::string error;
    std::unique_ptr<IBackend> backend = MakeBackend(cl, audio, error);
    if (!backend) {
        std::fprintf(stderr, "arcrally: cannot open a window: %s (use --headless to run without one)\n", error.c_str());
        return 1;
    }
    Engine engine(*backend);
    if (cl.mute) backend->Audio().SetMasterMute(true);
    GameSetup::ChooseGameServices(cl);
    GameSetup::Install(engine);
    if (!GameSetup::Start(engine, cl, error)) {
        std::fprintf(stderr, "arcrally: %s\n", error.c_str());
        return 1;
    }
    if (!cl.screenshot.empty() && cl.frames > 0) {
        engine.Run(cl.frames - 1);
        engine.RequestScreenshot(cl.screenshot);
        engine.Run(1);
    } else {
        engine.Run(cl.frames);
    }
    PlayerPrefs::Save();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine cl = CommandLine::Parse(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "arcrally: %s\n\n%s", cl.error.c_str(), CommandLine::HelpText());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::HelpText(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("arcrally %s\n", Device::Version());
        return 0;
    }
    if (!cl.command.empty()) return GameSetup::RunTool(cl);
#ifdef ARC_DESKTOP_GAME
    if (!cl.headless) return StartDesktopGame(argv);
#endif
#ifdef __EMSCRIPTEN__
    // In a web page the game starts once the saved files are in and then runs on the page's
    // animation frames; main returns at once (src/web/WebGame.h).
    return web::StartInPage(cl);
#endif
    try {
        return RunGame(cl);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arcrally: %s\n", e.what());
        return 1;
    }
}
