#pragma once
// The folder in which LocalGameServices keeps what a remote game service would hold, one
// sub-folder per player profile:
//
//   <folder>/<profile>/profile        "signed-out 0|1" and "name <display name>", one per line
//   <folder>/<profile>/saves/<name>   a saved game: "arcrally-saved-game 1", "played-ms <n>",
//                                     "modified-ms <n>", "description <text>", an empty line,
//                                     then the bytes exactly as committed
//   <folder>/<profile>/achievements   the unlocked ids, one per line
//   <folder>/<profile>/scores         "<board id>\t<best score>", one per line
//
// Every file is replaced atomically. Names (profiles, saved games, ids) are plain file names:
// IsValidName says which are accepted.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace arc {

struct StoredSavedGame {
    std::chrono::milliseconds playedTime{0};
    int64_t lastModifiedMs = 0;
    std::string description;
    std::vector<uint8_t> bytes;
};

struct StoredProfile {
    bool signedOut = false;
    std::string name;  // the display name; the profile's folder name when none was stored
};

class LocalCloudStore {
public:
    LocalCloudStore(std::string folder, std::string profile);

    const std::string& Folder() const { return folder; }
    const std::string& Profile() const { return profile; }
    // Letters, digits, '-', '_', '.' and spaces, 1 to 100 of them, not starting with '.'.
    static bool IsValidName(const std::string& name);

    StoredProfile ReadProfile() const;
    bool WriteProfile(const StoredProfile& state, std::string* error = nullptr) const;

    // Nothing when the saved game does not exist; then `damage` says whether a file was there
    // that could not be read (empty: there is simply none).
    std::optional<StoredSavedGame> ReadSavedGame(const std::string& name, std::string* damage = nullptr) const;
    bool WriteSavedGame(const std::string& name, const StoredSavedGame& game, std::string* error = nullptr) const;

    std::set<std::string> ReadAchievements() const;
    bool WriteAchievements(const std::set<std::string>& ids, std::string* error = nullptr) const;

    // Best score per board of one profile (this one when `of` is empty).
    std::map<std::string, int64_t> ReadScores(const std::string& of = "") const;
    bool WriteScores(const std::map<std::string, int64_t>& best, std::string* error = nullptr) const;
    // Every profile that has a folder here, in name order.
    std::vector<std::string> Profiles() const;

private:
    std::string ProfileFolder(const std::string& name) const { return folder + "/" + name; }
    std::string PathOf(const std::string& file) const { return ProfileFolder(profile) + "/" + file; }

    std::string folder;
    std::string profile;
};

}  // namespace arc
