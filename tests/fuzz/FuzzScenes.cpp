// libFuzzer target for scene and template files: a document that parses is built as a scene of
// the game (every component type registered, the game's own templates at hand) in a headless
// engine and runs a few frames. Parse errors (SceneError, XmlError) are the answer to bad
// documents; nothing may crash, hang or make a sanitizer report.
#include <cstdint>
#include <memory>
#include <string>

#include "GameSetup.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/XmlReader.h"
#include "platform/headless/HeadlessBackend.h"

namespace {
struct Game {
    Game() {
        arc::Storage::UseScratchFolder("arc-fuzz-scenes");
        arc::Resources::SetFolders(ARC_SOURCE_DIR "/resources", ARC_DATA_DIR);
        arc::Debug::SetSink([](arc::LogLevel, std::string_view) {});
        engine = std::make_unique<arc::Engine>(backend);
        arc::GameSetup::Install(*engine);
        engine->GetWorld().Library().AddDocument("fuzz-empty", "<scene name=\"fuzz-empty\"/>");
    }
    arc::HeadlessBackend backend;
    std::unique_ptr<arc::Engine> engine;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game game;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)arc::SceneLibrary::Parse(text, "fuzz.xml");
    } catch (const std::exception&) {
        return 0;
    }
    arc::World& world = game.engine->GetWorld();
    world.Library().ClearCache();
    world.Library().AddDocument("fuzz", text);
    try {
        world.LoadSceneNow("fuzz", false);
        for (int i = 0; i < 3; ++i) game.engine->RunOneFrame(arc::Time::FIXED_DELTA_TIME);
    } catch (const std::exception&) {
        // a scene that names a missing template or component type, or a field of the wrong kind
    }
    world.LoadSceneNow("fuzz-empty", false);
    game.engine->RunOneFrame(arc::Time::FIXED_DELTA_TIME);
    return 0;
}
