#include "web/LaterPackage.h"

#include <emscripten.h>

#include <utility>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "presentation/UiUtil.h"
#include "shell/LogoHandler.h"
#include "shell/SceneSwitcher.h"
#include "web/PageStatus.h"

namespace arc::web::LaterPackage {

namespace {
// The screens a player meets before the later package can have arrived on a slow connection:
// they draw the tutorial's and River Park's art and play the menu music, all in the first
// package (src/web/CMakeLists.txt). Every other scene waits for it; a new scene too.
const char* const EARLY_SCENES[] = {LogoHandler::SCENE, SceneSwitcher::TITLE_SCENE, SceneSwitcher::MAIN_MENU_SCENE,
                                    SceneSwitcher::SETTINGS_SCENE};

// Over the screen that asked for a scene that waits: the game's own loading indicator (a dimmed
// screen that keeps taps off the buttons, the spinning wheel, "Loading…") on a canvas above all.
constexpr const char* WAIT_CANVAS = "templates/web/LaterPackageWait";
constexpr const char* WAIT_CANVAS_XML = R"(<template>
  <canvas name="LaterPackageWait">
    <Canvas sortingOrder="1000"/>
  </canvas>
</template>)";
constexpr const char* LOADING_INDICATOR = "templates/LoadingIndicator";

struct State {
    bool requested = false;
    bool arrived = false;
    std::vector<std::function<void()>> onArrival;
    Handle<GameObject> wait;
};
State& S() {
    static State* state = new State();  // lives as long as the page
    return *state;
}

// clang-format off
// Fetches later.json (the file list emscripten's packager writes: {files: [{filename, start,
// end}], remote_package_size}) and later.data, writes the files into the file system and tells
// the game; a failure (offline, a server error, a cut download) tries again after 2, 4, 8 ... 30 s.
// The offline copy is asked for only now, so that it never competes with the game's own downloads.
EM_JS(void, JsFetchLater, (), {
  var status = window.arcRally = window.arcRally || {};
  status.laterRequestedMs = performance.now();
  status.laterFailures = 0;
  function Get(name, read) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ": HTTP " + response.status);
      return read(response);
    });
  }
  function Unpack(list, buffer) {
    if (buffer.byteLength !== list.remote_package_size)
      throw new Error("later.data: " + buffer.byteLength + " of " + list.remote_package_size + " bytes");
    var bytes = new Uint8Array(buffer);
    list.files.forEach(function (file) {
      FS.mkdirTree(file.filename.slice(0, file.filename.lastIndexOf("/")));
      FS.writeFile(file.filename, bytes.subarray(file.start, file.end));
    });
  }
  function Arrive() {
    status.laterArrivedMs = performance.now();
    _ArcWebLaterArrived();
    if ("serviceWorker" in navigator) {
      navigator.serviceWorker.register("sw.js").catch(function (error) {
        console.warn("arc-web: no offline copy of the game: " + error);
      });
    }
  }
  function Try() {
    Get("later.json", function (r) { return r.json(); }).then(function (list) {
      return Get("later.data", function (r) { return r.arrayBuffer(); }).then(function (buffer) {
        Unpack(list, buffer);
      });
    }).then(Arrive, function (error) {
      status.laterFailures += 1;
      console.warn("arc-web: the rest of the game did not arrive (" + error + "); trying again");
      setTimeout(Try, Math.min(30000, 1000 * Math.pow(2, status.laterFailures)));
    });
  }
  Try();
});
// clang-format on

// At the start of a frame a scene load is pending only when the gate held it back.
void ShowWaitWhileHeld(World& world) {
    State& s = S();
    const bool held = world.HasPendingSceneLoads();
    if (held && !s.wait) {
        world.Library().AddDocument(WAIT_CANVAS, WAIT_CANVAS_XML);
        GameObject* canvas = world.Instantiate(world.Library().LoadTemplate(WAIT_CANVAS), nullptr);
        UiUtil::RectTransformToFullscreen(*world.Instantiate(world.Library().LoadTemplate(LOADING_INDICATOR), canvas));
        s.wait = Handle<GameObject>(canvas);
        PageStatus::Count("laterWaits");
    } else if (!held && s.wait) {
        world.Destroy(s.wait.Get());
        s.wait = nullptr;
    }
}
}  // namespace

bool IsEarlyScene(const std::string& scene) {
    for (const char* early : EARLY_SCENES)
        if (scene == early) return true;
    return false;
}

bool FirstSceneIsEarly(const CommandLine& cl) {
    return cl.course.empty() && (cl.scene.empty() || IsEarlyScene(cl.scene));
}

void Fetch(std::function<void()> onArrival) {
    State& s = S();
    if (s.arrived) {
        if (onArrival) onArrival();
        return;
    }
    if (onArrival) s.onArrival.push_back(std::move(onArrival));
    if (s.requested) return;
    s.requested = true;
    JsFetchLater();
}

bool Arrived() { return S().arrived; }

void Install(Engine& engine) {
    World& world = engine.GetWorld();
    world.SetSceneGate([](const std::string& scene) { return S().arrived || IsEarlyScene(scene); });
    engine.AddServicePass([&world] { ShowWaitWhileHeld(world); });
}

}  // namespace arc::web::LaterPackage

extern "C" EMSCRIPTEN_KEEPALIVE void ArcWebLaterArrived() {
    using namespace arc::web;
    LaterPackage::State& s = LaterPackage::S();
    s.arrived = true;
    PageStatus::SetNumber("laterArrived", 1);
    PageStatus::Say("the rest of the game is here");
    std::vector<std::function<void()>> callbacks = std::move(s.onArrival);
    for (auto& callback : callbacks) callback();
}
