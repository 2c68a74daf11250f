#pragma once
// The player's files in the page. The browser's file system lives in memory; the save file and
// the preferences are kept in IndexedDB instead: ROOT is mounted on it, the persistent data
// folder is ROOT/data and the config folder ROOT/config.
//
// Load copies what IndexedDB holds into memory and must finish before the game reads a file.
// After that every write through Storage asks for a copy of the folders back out (Storage's
// after-write hook). The copy starts when the writing code has returned to the page, never
// between the steps of a save (its new file and two renames), and at most one copy is under way
// at a time: writes during a copy ask for one more after it, which then takes all of them along.
// A copy that fails while files changed under it is followed by that copy, and counted as an
// error only if nothing changed.
//
// The page sees arcRally.storageLoaded (1 loaded, 0 IndexedDB refused: the files then live in
// memory only) and when (storageLoadedMs), arcRally.syncsStarted, arcRally.syncsDone and arcRally.syncErrors. Every write
// is in IndexedDB when syncsDone equals syncsStarted (a copy counts as started from the moment
// it is scheduled). The page itself may call
// Module._ArcWebSyncStorage() for a copy (RequestSync).
namespace arc::web::WebStorage {

inline constexpr const char* ROOT = "/persistent";

// Points Storage at the folders under ROOT, mounts IndexedDB there, starts loading and returns;
// `loaded` runs once the files are in (also when IndexedDB refused).
void Load(void (*loaded)());

// Copies the folders under ROOT out to IndexedDB once the current code returns to the page, or
// after the copy under way.
void RequestSync();

}  // namespace arc::web::WebStorage
