#pragma once
// The player's files in the page. The browser's file system lives in memory; the save file and
// the preferences are kept in IndexedDB instead: ROOT is mounted on it, the persistent data
// folder is ROOT/data and the config folder ROOT/config.
//
// Load copies what IndexedDB holds into memory and must finish before the game reads a file.
// After that every write through Storage copies the folder back out (Storage's after-write
// hook). At most one copy is under way at a time; writes during a copy ask for one more copy
// after it, which then takes all of them along.
//
// The page sees arcRally.storageLoaded (1 loaded, 0 IndexedDB refused: the files then live in
// memory only) and when (storageLoadedMs), arcRally.syncsStarted, arcRally.syncsDone and arcRally.syncErrors. Every write
// is in IndexedDB when syncsDone equals syncsStarted. The page itself may call
// Module._ArcWebSyncStorage() for a copy (RequestSync).
namespace arc::web::WebStorage {

inline constexpr const char* ROOT = "/persistent";

// Points Storage at the folders under ROOT, mounts IndexedDB there, starts loading and returns;
// `loaded` runs once the files are in (also when IndexedDB refused).
void Load(void (*loaded)());

// Copies the folders under ROOT out to IndexedDB now, or after the copy under way.
void RequestSync();

}  // namespace arc::web::WebStorage
