#pragma once
// The save file in the persistent data folder, written so that neither a crash nor a failed
// write can lose the player's progress.
//
// Files beside "gamesave" (for FILENAME "gamesave"):
//   gamesave.bak           the file as it was before the last successful write
//   gamesave.new           a new file between its (fsynced) write and the rename into place
//   gamesave.unreadable-N  a save file that could not be read, kept aside (N = 1, 2, ...)
//   gamesave.vN            a file written by a later version N of the game, as it came (the
//                          saves also keep its version and the values this version does not know)
//
// A write puts the new bytes in "gamesave.new" atomically, moves the current file to the backup
// and renames the new one into place. A crash at any moment leaves either the old record (as
// "gamesave", or as the backup while "gamesave" is missing) or the new one; a failed write
// changes nothing on disk. The bytes are the record's file form exactly; nothing is added.
#include <string>
#include <vector>

#include "player/save/SaveData.h"

namespace arc {

class SaveLocalFile {
public:
    SaveLocalFile(std::string folder, std::string fileName);

    const std::string& Path() const { return path; }
    std::string BackupPath() const { return path + ".bak"; }
    // Where a file of a later version of the game is kept as it came, before the first save.
    std::string LaterVersionPath(int32_t version) const { return path + ".v" + std::to_string(version); }

    enum class Source { None, File, Backup };
    struct LoadOutcome {
        Source loadedFrom = Source::None;
        // Set when a file that was there could not be read: what went wrong, and where the
        // file was put aside (empty if it could not be moved).
        std::string error;
        std::string keptAs;

        bool MetUnreadableFile() const { return !error.empty(); }
    };

    // Reads the save file into `record` (over what it holds). When the file is unreadable the
    // values read before the fault stay in `record`, the file is put aside, and the backup is
    // tried; a backup that reads completely replaces the whole record. When the file is missing
    // the backup is tried the same way (a crash between the two renames of a write).
    LoadOutcome Load(SaveData& record) const;

    // Replaces the file with these bytes, keeping the old file as the backup. False (and
    // `error` says why) when the new bytes could not be written; the files are then as before.
    bool Write(const std::vector<uint8_t>& bytes, std::string* error = nullptr) const;

    // Removes the file, its backup and a pending new file (the backup first, so that a crash
    // half-way cannot bring the old record back). False when one could not be removed.
    bool Delete() const;

private:
    std::string PendingPath() const { return path + ".new"; }
    // Copies the file, of a later version, to LaterVersionPath unless one is there already.
    void KeepLaterVersion(int32_t version) const;
    // Moves an unreadable file out of the way; the name it got, or empty.
    std::string PutAside(const std::string& file) const;

    std::string path;
};

}  // namespace arc
