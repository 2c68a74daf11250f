#include "player/SaveLocalFile.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "platform/Storage.h"

namespace arc {

namespace {

constexpr int MAX_KEPT_ASIDE = 1000;

// Reads a whole file into the record; the reason on failure, else empty.
std::string ReadInto(const std::string& file, SaveData& record) {
    std::string error;
    const std::optional<std::string> bytes = Storage::ReadAll(file, SaveData::MAX_FILE_BYTES, &error);
    if (!bytes) return error;
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    return record.Load(view).error;
}

}  // namespace

SaveLocalFile::SaveLocalFile(std::string folder, std::string fileName) : path(std::move(folder) + "/" + std::move(fileName)) {}

SaveLocalFile::LoadOutcome SaveLocalFile::Load(SaveData& record) const {
    LoadOutcome outcome;
    if (Storage::Exists(path)) {
        outcome.error = ReadInto(path, record);
        if (!outcome.MetUnreadableFile()) {
            outcome.loadedFrom = Source::File;
            if (record.laterFileVersion > SaveData::SAVEFILE_VERSION) KeepLaterVersion(record.laterFileVersion);
            return outcome;
        }
        // Kept aside, so the next save cannot overwrite what may still be rescued from it.
        outcome.keptAs = PutAside(path);
    }
    if (!Storage::Exists(BackupPath())) return outcome;
    // A backup replaces the whole record: mixing it with a half-read file would make a record
    // that never existed.
    SaveData fromBackup;
    const std::string backupError = ReadInto(BackupPath(), fromBackup);
    if (backupError.empty()) {
        record = std::move(fromBackup);
        outcome.loadedFrom = Source::Backup;
        return outcome;
    }
    if (outcome.MetUnreadableFile()) {
        outcome.error += "; the backup cannot be read either: " + backupError;
    } else {
        outcome.error = backupError;
        outcome.keptAs = PutAside(BackupPath());
    }
    return outcome;
}

bool SaveLocalFile::Write(const std::vector<uint8_t>& bytes, std::string* error) const {
    // The slow, failure-prone part (writing and flushing) happens before anything is moved, so
    // a failure leaves the file and its backup as they were.
    if (!Storage::WriteAtomically(PendingPath(), std::string(bytes.begin(), bytes.end()), error)) return false;
    // Without a backup this time if the old file cannot be moved: the rename below still
    // replaces it atomically.
    if (Storage::Exists(path)) Storage::Rename(path, BackupPath());
    if (Storage::Rename(PendingPath(), path)) return true;
    const std::string reason = std::strerror(errno);
    if (!Storage::Exists(path)) Storage::Rename(BackupPath(), path);
    if (error) *error = "cannot rename " + PendingPath() + " to " + path + ": " + reason;
    return false;
}

bool SaveLocalFile::Delete() const {
    const bool backupGone = Storage::Delete(BackupPath());
    const bool fileGone = Storage::Delete(path);
    return backupGone && fileGone && Storage::Delete(PendingPath());
}

void SaveLocalFile::KeepLaterVersion(int32_t version) const {
    const std::string kept = LaterVersionPath(version);
    if (Storage::Exists(kept)) return;  // the first file of that version met stays
    if (const std::optional<std::string> bytes = Storage::ReadAll(path)) Storage::WriteAtomically(kept, *bytes);
}

std::string SaveLocalFile::PutAside(const std::string& file) const {
    for (int n = 1; n <= MAX_KEPT_ASIDE; n++) {
        const std::string aside = file + ".unreadable-" + std::to_string(n);
        if (Storage::Exists(aside)) continue;
        return Storage::Rename(file, aside) ? aside : std::string();
    }
    return "";
}

}  // namespace arc
