#pragma once
// The player's folders and safe file writing.
//
// The persistent data folder holds the save file; the config folder holds the preferences.
// Both default to the XDG folders (~/.local/share/arcrally, ~/.config/arcrally) and can be set
// from the command line. A file is replaced atomically: written beside the old one, flushed,
// renamed over it, and the folder flushed, so a crash leaves the old file or the new, never half.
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
    // The whole file, or nothing when it cannot be read.
    static std::optional<std::string> ReadAll(const std::string& path);
    // Replaces the file atomically. False (and `error` says why) when anything failed; the old
    // file is then untouched.
    static bool WriteAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);
    static bool Delete(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);
    // Makes the folder and its parents; true when it exists afterwards.
    static bool MakeFolders(const std::string& path);
    // A hook run after every successful write (the browser build syncs its storage here).
    static void SetAfterWriteHook(void (*hook)());
};

}  // namespace arc
