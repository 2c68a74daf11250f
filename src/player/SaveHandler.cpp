#include "player/SaveHandler.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>

#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/services/GameServices.h"
#include "player/DeviceClock.h"

namespace arc {

namespace {

std::shared_ptr<SaveHandler>& Slot() {
    static std::shared_ptr<SaveHandler> handler;
    return handler;
}

SaveHandler::Keeping& KeptIn() {
    static SaveHandler::Keeping where = SaveHandler::Keeping::InFile;
    return where;
}

bool InMemory() { return KeptIn() == SaveHandler::Keeping::InMemory; }

double Now() { return Time::Now().value; }

std::string FrameNumber() { return std::to_string(Time::FrameCount()); }

// The play time plus the whole game seconds elapsed; the fraction is dropped at every save.
int32_t WithElapsed(int32_t playtime, double elapsedSeconds) {
    const int64_t whole = static_cast<int64_t>(std::max(0.0, elapsedSeconds));
    return static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{playtime} + whole));
}

}  // namespace

SaveHandler& SaveHandler::Instance() {
    std::shared_ptr<SaveHandler>& slot = Slot();
    if (!slot) slot = std::shared_ptr<SaveHandler>(new SaveHandler());
    return *slot;
}

void SaveHandler::Reset() { Slot().reset(); }

void SaveHandler::KeepRecord(Keeping where) { KeptIn() = where; }

SaveHandler::Keeping SaveHandler::RecordKeeping() { return KeptIn(); }

template <class Result>
std::function<void(const Result&)> SaveHandler::Bind(void (SaveHandler::*handler)(const Result&)) {
    std::weak_ptr<SaveHandler> self = weak_from_this();
    return [self, handler](const Result& result) {
        if (std::shared_ptr<SaveHandler> alive = self.lock()) ((*alive).*handler)(result);
    };
}

SaveLocalFile SaveHandler::File() const { return SaveLocalFile(Storage::PersistentDataPath(), FILENAME); }

// --- the local file ---

SaveHandler::Action::Action() : handler(Instance().shared_from_this()), exceptionsAtStart(std::uncaught_exceptions()) {
    ++handler->openActions;
}

SaveHandler::Action::~Action() {
    if (--handler->openActions > 0 || !handler->saveDeferred) return;
    handler->saveDeferred = false;
    if (std::uncaught_exceptions() > exceptionsAtStart) return;
    handler->Save();
}

void SaveHandler::Save() {
    if (openActions > 0) {
        saveDeferred = true;
        return;
    }
    const int32_t before = localSave.totalPlaytimeInSeconds;
    localSave.totalPlaytimeInSeconds = WithElapsed(before, Now() - saveLastModified);
    // saveLastModified stays put on failure, so the next save that succeeds counts this span.
    if (!WriteLocalFile()) localSave.totalPlaytimeInSeconds = before;
    if (saveLastSynced != 0.0 && GameServices::Instance().IsSignedIn() && Now() - saveLastSynced > SYNC_INTERVAL_SECONDS)
        SyncLocalSaveToCloud("SyncLocalSaveToCloud - trying to open cloud file");
}

bool SaveHandler::WriteLocalFile() {
    if (InMemory()) {
        saveLastModified = Now();
        return true;
    }
    std::string error;
    if (File().Write(localSave.Serialize(), &error)) {
        saveLastModified = Now();
        return true;
    }
    Debug::LogError("Could not write save file: " + error);
    return false;
}

void SaveHandler::LoadLocalFile() {
    if (InMemory()) return;
    const SaveLocalFile file = File();
    const SaveLocalFile::LoadOutcome outcome = file.Load(localSave);
    if (outcome.MetUnreadableFile()) {
        Debug::LogError("Could not open save file");
        Debug::LogWarning("Save file: " + outcome.error + (outcome.keptAs.empty() ? "" : "; kept as " + outcome.keptAs));
    }
    if (outcome.loadedFrom == SaveLocalFile::Source::Backup) Debug::LogWarning("Save file: loaded the backup " + file.BackupPath());
    // A first start, or the file was unreadable and put aside: the record gets a file at once.
    if (!Storage::Exists(file.Path())) WriteLocalFile();
}

void SaveHandler::ReplaceWithNewRecord() {
    if (!InMemory() && !File().Delete()) Debug::LogWarning("Could not delete save file " + File().Path());
    localSave = SaveData();
    saveLastSynced = Now();
    WriteLocalFile();
}

void SaveHandler::DeleteLocalFile() { ReplaceWithNewRecord(); }

void SaveHandler::DeleteFileAndSync() {
    ReplaceWithNewRecord();
    SyncLocalSaveToCloud("DeleteFileAndSync - trying to open cloud file");
}

std::optional<std::string> SaveHandler::ReadFileBeside(const std::string& path, size_t maxBytes) const {
    if (!InMemory()) return Storage::ReadAll(path, maxBytes);
    const auto kept = filesBeside.find(path);
    if (kept == filesBeside.end() || kept->second.size() > maxBytes) return std::nullopt;
    return kept->second;
}

bool SaveHandler::WriteFileBeside(const std::string& path, const std::string& text, std::string* error) {
    if (InMemory()) {
        filesBeside[path] = text;
        return true;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!Storage::MakeFolders(folder)) {
        if (error) *error = "cannot make " + folder;
        return false;
    }
    return Storage::WriteAtomically(path, text, error);
}

void SaveHandler::DeleteFileBeside(const std::string& path) {
    if (InMemory()) filesBeside.erase(path);
    else Storage::Delete(path);
}

// --- start-up ---

void SaveHandler::InitLoad() {
    // Also while the first call still waits for the cloud: a second load would race it.
    if (isInitialized || initLoadCalled) return;
    initLoadCalled = true;
    saveLastModified = Now();
    LoadLocalFile();
    if (!GameServices::Instance().IsSignedIn()) {
        isInitialized = true;
        return;
    }
    Debug::Log("Calling to open clud save: " + FrameNumber());
    OpenCloudSave(&SaveHandler::OnInitOpenCloudSave);
}

void SaveHandler::OpenCloudSave(void (SaveHandler::*onOpened)(const SavedGameResult&)) {
    GameServices::Instance().OpenSavedGame(FILENAME, SavedGameDataSource::ReadCacheOrNetwork,
                                           SavedGameConflictPolicy::UseLongestPlaytime, Bind(onOpened));
}

void SaveHandler::ReconcileWithCloud(std::function<void(bool cloudTaken)> done) {
    if (!GameServices::Instance().IsSignedIn()) {
        if (done) done(false);
        return;
    }
    // A second call while one is on its way: both are told when the one answer arrives.
    if (reconciled) {
        reconciled = [first = std::move(reconciled), then = std::move(done)](bool taken) {
            first(taken);
            if (then) then(taken);
        };
        return;
    }
    reconciled = done ? std::move(done) : [](bool) {};
    Debug::Log("Reconciling with the cloud save of the account: " + FrameNumber());
    OpenCloudSave(&SaveHandler::OnInitOpenCloudSave);
}

void SaveHandler::FinishReconcile(bool cloudTaken) {
    isInitialized = true;
    if (!reconciled) return;
    std::function<void(bool)> done = std::move(reconciled);
    reconciled = nullptr;
    done(cloudTaken);
}

void SaveHandler::OnInitOpenCloudSave(const SavedGameResult& result) {
    if (!result.Succeeded()) {
        Debug::LogWarning("Error in opening cloud save");
        return FinishReconcile(false);
    }
    Debug::Log("Opened cloud save: " + FrameNumber());
    const SavedGameMetadata& cloud = result.metadata;
    if (cloud.totalTimePlayed.count() == 0) {
        Debug::Log("No cloud save exists, creating new");
        if (!cloud.isOpen) Debug::LogWarning("Could not create new cloud save, is not open");
        else CommitToCloud(cloud);
        return FinishReconcile(false);
    }
    const int64_t cloudSeconds = std::chrono::duration_cast<std::chrono::seconds>(cloud.totalTimePlayed).count();
    if (cloudSeconds > localSave.totalPlaytimeInSeconds) {
        Debug::Log("Cloud has longer play time");
        GameServices::Instance().ReadSavedGame(cloud, Bind(&SaveHandler::OnReadCloudSave));
        return;  // finished when the read's answer arrives
    }
    if (cloudSeconds < localSave.totalPlaytimeInSeconds) {
        Debug::Log("Local has longer playtime");
        CommitToCloud(cloud);
    } else {
        Debug::Log("Cloud and local have equal playtime");
    }
    FinishReconcile(false);
}

void SaveHandler::OnReadCloudSave(const SavedGameData& data) {
    bool taken = false;
    if (data.Succeeded()) {
        Debug::Log("Reading from cloud save succeeded.");
        // Read over a copy of the live record: fields beyond the cloud record's version keep
        // their live values, and a cloud copy that does not read completely is not taken at all.
        SaveData fromCloud = localSave;
        const SaveLoadReport report = fromCloud.Load(data.bytes);
        if (report.Ok()) {
            localSave = std::move(fromCloud);
            WriteLocalFile();
            taken = true;
        } else {
            Debug::LogWarning("The cloud save cannot be read (" + report.error + "); the local record stays");
        }
        // Also after a rejected copy: the periodic sync then replaces it with the local record.
        saveLastSynced = Now();
    } else {
        Debug::LogWarning("Reading from cloud save failed.");
    }
    FinishReconcile(taken);
}

// --- cloud sync ---

void SaveHandler::CommitToCloud(const SavedGameMetadata& opened) {
    SavedGameUpdate update;
    update.playedTime = std::chrono::seconds(localSave.totalPlaytimeInSeconds);
    update.description = "Saved game at " + DeviceClock::ToText(DeviceClock::Now());
    GameServices::Instance().CommitSavedGame(opened, update, localSave.Serialize(), Bind(&SaveHandler::OnCommitCloudSave));
}

void SaveHandler::OnCommitCloudSave(const SavedGameResult& result) {
    if (!result.Succeeded()) {
        Debug::LogWarning("Writing to cloud save failed.");
        return;
    }
    Debug::Log("Writing to cloud save succeeded.");
    saveLastSynced = Now();
}

void SaveHandler::SyncLocalSaveToCloud(const char* logLine) {
    if (!GameServices::Instance().IsSignedIn()) return;
    Debug::Log(logLine);
    OpenCloudSave(&SaveHandler::OnSyncOpenCloudSave);
}

void SaveHandler::OnSyncOpenCloudSave(const SavedGameResult& result) {
    if (!result.Succeeded()) {
        Debug::LogWarning("OnSyncOpenCloudSave - Error in opening cloud save");
        return;
    }
    Debug::Log("OnSyncOpenCloudSave - Opened cloud save");
    // While the app runs the local record always wins, whatever the cloud's played time.
    CommitToCloud(result.metadata);
}

}  // namespace arc
