#pragma once
// The player's folders and safe file writing.
//
// The persistent data folder holds the save file; the config folder holds the preferences.
// Both default to the XDG folders (~/.local/share/arcrally, ~/.config/arcrally) and can be set
// from the command line. A file is replaced atomically: written beside the old one, flushed,
// renamed over it, and the folder flushed, so a crash leaves the old file or the new, never half.
#include <functional>
#include <optional>
#include <string>

namespace arc {

class Storage {
public:
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static const std::string& ConfigPath();
    static void SetConfigPath(std::string path);

    static bool Exists(const std::string& path);
    // The largest file read whole where the reader names no smaller limit.
    static constexpr size_t MAX_READ_BYTES = size_t{64} << 20;
    // The whole file, or nothing when it cannot be read or holds more than maxBytes (`error`
    // says which). A file is never read further than the limit.
    static std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes = MAX_READ_BYTES,
                                              std::string* error = nullptr);
    // Replaces the file atomically. False (and `error` says why) when anything failed; the old
    // file is then untouched.
    static bool WriteAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);
    static bool Delete(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);
    // Makes the folder and its parents; true when it exists afterwards.
    static bool MakeFolders(const std::string& path);
    // A hook run after every successful write (the browser build syncs its storage here).
    static void SetAfterWriteHook(void (*hook)());

    // Called after each file operation with its name and file: "create" (an empty file made),
    // "write" (its bytes written and flushed), "rename" (the file's new name), "delete". Crash
    // tests end the process here to see what a crash between two operations leaves on disk.
    using FileOperationHook = std::function<void(const char* operation, const std::string& path)>;
    static void SetFileOperationHook(FileOperationHook hook);

    // From now on every write, rename, delete and new folder outside `folder` fails (and says
    // so): the tool modes and replays run on a scratch record in a folder of their own, and this
    // keeps them off the player's files whatever paths they are given. Empty lifts it.
    static void ConfineWritesTo(std::string folder);
    // Whether a write to `path` is allowed under the confinement (always, without one).
    static bool MayWrite(const std::string& path);
    // The folder writes are confined to, or empty.
    static const std::string& WriteConfinement();
    // For the tool modes, the solver and replays: a new folder /dev/shm/NAME-XXXXXX (in memory;
    // /tmp/NAME-XXXXXX where there is no /dev/shm) with "data" and "config" in it becomes the
    // persistent data folder and the config folder, every write outside it is refused, and it is
    // removed when the process exits; writes there no longer wait for the disk (nothing written
    // there outlives the process). Returns the folder, or empty when it cannot be made.
    static std::string UseScratchFolder(const std::string& name);
};

}  // namespace arc
