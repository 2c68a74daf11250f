#include "web/WebStorage.h"

#include <emscripten.h>

#include <string>

#include "platform/Log.h"
#include "platform/Storage.h"
#include "web/PageStatus.h"

namespace arc::web::WebStorage {

namespace {
void (*onLoaded)() = nullptr;

// A copy to IndexedDB is asynchronous: it lists the files when it starts and reads them later.
// A copy started in the middle of a save (the new file written, the two renames still to come)
// would list a file that is gone when it is read, and fail. So a write only marks the folders
// dirty; the copy starts once the code that wrote has returned to the page (a zero-delay
// timeout), when every save of the frame is complete. Never two copies at once: writes during a
// copy mark the folders dirty again, and one more copy follows it. A copy that failed while files
// changed under it is not an error yet: the next copy, of the settled files, decides.
struct SyncQueue {
    bool running = false;
    bool scheduled = false;     // a start is waiting for the writing code to return
    bool dirty = false;         // written since the running copy listed the files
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
    queue.dirty = false;
    JsSyncOut();
}

void StartScheduledSync(void*) {
    queue.scheduled = false;
    if (!queue.running) StartSync();
}

void ScheduleSync() {
    if (queue.scheduled) return;
    queue.scheduled = true;
    // Counted when asked for, so that the page never sees done == started while one waits.
    PageStatus::Count("syncsStarted");
    emscripten_async_call(&StartScheduledSync, nullptr, 0);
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
    queue.dirty = true;
    if (!queue.running) ScheduleSync();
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
    const bool again = WebStorage::queue.dirty;
    if (!ok && !again) PageStatus::Count("syncErrors");
    PageStatus::Count("syncsDone");
    if (again) WebStorage::ScheduleSync();
}

// The page may ask for a copy itself (its tests do, to see copies being merged).
extern "C" EMSCRIPTEN_KEEPALIVE void ArcWebSyncStorage() { arc::web::WebStorage::RequestSync(); }
