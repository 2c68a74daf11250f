#include "web/WebStorage.h"

#include <emscripten.h>

#include <string>

#include "platform/Log.h"
#include "platform/Storage.h"
#include "web/PageStatus.h"

namespace arc::web::WebStorage {

namespace {
void (*onLoaded)() = nullptr;

// A copy to IndexedDB is asynchronous; a second one started beside it would only repeat work.
struct SyncQueue {
    bool running = false;
    bool again = false;  // a write came in while the copy was running
};
SyncQueue queue;

// clang-format off
EM_JS(void, JsMountAndLoad, (const char* root), {
  var folder = UTF8ToString(root);
  try { FS.mkdir(folder); } catch (e) { /* already there */ }
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, function (error) {
    if (error) console.warn("arc-web: IndexedDB refused, nothing will be kept:", error);
    _ArcWebStorageLoaded(error ? 0 : 1);
  });
});
EM_JS(void, JsSyncOut, (), {
  FS.syncfs(false, function (error) {
    if (error) console.warn("arc-web: copying to IndexedDB failed:", error);
    _ArcWebStorageSynced(error ? 0 : 1);
  });
});
// clang-format on

void StartSync() {
    queue.running = true;
    PageStatus::Count("syncsStarted");
    JsSyncOut();
}
}  // namespace

void Load(void (*loaded)()) {
    onLoaded = loaded;
    Storage::SetPersistentDataPath(std::string(ROOT) + "/data");
    Storage::SetConfigPath(std::string(ROOT) + "/config");
    PageStatus::SetNumber("syncsStarted", 0);
    PageStatus::SetNumber("syncsDone", 0);
    PageStatus::SetNumber("syncErrors", 0);
    JsMountAndLoad(ROOT);
}

void RequestSync() {
    if (queue.running) {
        queue.again = true;
        return;
    }
    StartSync();
}

}  // namespace arc::web::WebStorage

// Called by the page when IndexedDB answered the load.
extern "C" EMSCRIPTEN_KEEPALIVE void ArcWebStorageLoaded(int ok) {
    using namespace arc;
    Storage::SetAfterWriteHook(&web::WebStorage::RequestSync);
    web::PageStatus::SetNumber("storageLoaded", ok);
    web::PageStatus::SetNumber("storageLoadedMs", web::PageStatus::Milliseconds());
    if (web::WebStorage::onLoaded) web::WebStorage::onLoaded();
}

// Called by the page when a copy to IndexedDB finished; writes made meanwhile go out now.
extern "C" EMSCRIPTEN_KEEPALIVE void ArcWebStorageSynced(int ok) {
    using namespace arc::web;
    WebStorage::queue.running = false;
    if (!ok) PageStatus::Count("syncErrors");
    PageStatus::Count("syncsDone");
    if (WebStorage::queue.again) {
        WebStorage::queue.again = false;
        WebStorage::StartSync();
    }
}

// The page may ask for a copy itself (its tests do, to see copies being merged).
extern "C" EMSCRIPTEN_KEEPALIVE void ArcWebSyncStorage() { arc::web::WebStorage::RequestSync(); }
