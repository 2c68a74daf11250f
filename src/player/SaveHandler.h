#pragma once
// The single owner of the player's save record for the whole run.
//
//   SaveData& data = SaveHandler::Instance().GetSaveData();
//   data.diamondsCount += 5;
//   SaveHandler::Instance().Save();
//
// Every change of progress is followed by Save(), which adds the game-clock seconds since the
// last write to the play time, rewrites the whole save file "gamesave" in the persistent data
// folder (SaveLocalFile: atomic replace, previous file kept as "gamesave.bak") and, at most once
// a minute while the player is signed in, mirrors the record to the cloud saved game of the same
// name through GameServices::Instance().
//
// Start-up: the title screen calls InitLoad() after its sign-in attempt and waits until
// IsInitialized(). InitLoad loads the file (writing a default one on a first start) and, when
// signed in, reconciles it with the cloud saved game: the longer play time in whole seconds
// wins; equal times leave both as they are. Cloud replies arrive in later frames, through the
// game-services pump; initialization may therefore finish frames after InitLoad returns.
//
// Faults: an unreadable save file is logged ("Could not open save file"), kept aside as
// "gamesave.unreadable-N", and the backup is loaded instead when it reads completely; without
// one the values read before the fault are kept. A failed write is logged and changes neither
// the file nor the record (the play time it would have added is counted by the next save that
// succeeds). Cloud failures are logged and never stop the game.
//
// A sandboxed race of a tool (a replay, the course solver, the heat planner, the server's
// verification of a lap) keeps the record in memory only (KeepRecord(Keeping::InMemory)): nothing
// is read from or written to the data folder, neither the save file nor the files kept beside it,
// the record starts from the default one, and the rest (play time, Actions, the cloud while
// signed in) goes on as in the game.
//
// Everything runs on the game thread. Play time and the sync interval use the game clock
// (Time::Now()), which stands still at time scale 0.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/GameServiceTypes.h"
#include "player/SaveLocalFile.h"
#include "player/save/SaveData.h"

namespace arc {

class SaveHandler : public std::enable_shared_from_this<SaveHandler> {
public:
    static constexpr const char* FILENAME = "gamesave";
    // A save starts a cloud sync only when more than this many game seconds passed since the
    // last successful cloud read or write.
    static constexpr double SYNC_INTERVAL_SECONDS = 60.0;

    // Made on first access with a new default record, not initialized, never synced.
    static SaveHandler& Instance();

    // Where the record is kept: in the save file (the game), or in this process's memory only.
    // For the whole process, also across Reset().
    enum class Keeping { InFile, InMemory };
    static void KeepRecord(Keeping where);
    static Keeping RecordKeeping();
    // Forgets the handler (tests); cloud replies still on their way to it are dropped.
    static void Reset();

    // The live record. Change it in place, then call Save().
    SaveData& GetSaveData() { return localSave; }
    // Writes the record (inside an Action: once, when the outermost Action ends).
    void Save();

    // One player action, one save. While an Action lives, Save() only notes that the record
    // changed; the outermost Action writes it once when it ends, so the file holds the record
    // from before the action or from after it, never a half-done one (a grant without its
    // bookkeeping, tickets without their price). An Action left by an exception writes nothing.
    //
    //   { SaveHandler::Action action;
    //     DiamondHandler::Instance().ConsumeDiamonds(cost);   // saves nothing yet
    //     records.hasPaidToUnlock = true; }                   // one save, here
    class Action {
    public:
        Action();
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        std::shared_ptr<SaveHandler> handler;
        int exceptionsAtStart;
    };
    bool IsInitialized() const { return isInitialized; }
    // Start-up load and cloud reconciliation. Does nothing once it has been called.
    void InitLoad();
    // A new default record, written to the file and pushed to the cloud (played time 0).
    void DeleteFileAndSync();
    // The same without the cloud push.
    void DeleteLocalFile();
    // After the player joined another account (a pairing code): the start-up reconciliation again,
    // with that account's cloud save: the longer play time wins. `done` (may be empty) gets true
    // when the record is now the cloud's, false when the local record stayed (and went up, when
    // it was the longer one, or the cloud could not be reached or read).
    void ReconcileWithCloud(std::function<void(bool cloudTaken)> done);

    // Files of the player's progress kept beside the record in the data folder (a championship's
    // heat replays), by path. With the record kept in memory they are kept in this handler's
    // memory instead, and go with it. Reading gives nothing for a missing file or one larger than
    // maxBytes; writing replaces the file atomically (making its folder), false and `error` when
    // it cannot.
    std::optional<std::string> ReadFileBeside(const std::string& path, size_t maxBytes) const;
    bool WriteFileBeside(const std::string& path, const std::string& text, std::string* error = nullptr);
    void DeleteFileBeside(const std::string& path);

    // Game-clock times of the last file write and of the last successful cloud read or write
    // (0: none in this run).
    double SaveLastModified() const { return saveLastModified; }
    double SaveLastSynced() const { return saveLastSynced; }

private:
    SaveHandler() = default;

    SaveLocalFile File() const;
    void LoadLocalFile();
    bool WriteLocalFile();
    void ReplaceWithNewRecord();
    void OpenCloudSave(void (SaveHandler::*onOpened)(const SavedGameResult&));
    void OnInitOpenCloudSave(const SavedGameResult& result);
    void OnReadCloudSave(const SavedGameData& data);
    // The end of a reconciliation: initialized, and its caller told.
    void FinishReconcile(bool cloudTaken);
    void CommitToCloud(const SavedGameMetadata& opened);
    void OnCommitCloudSave(const SavedGameResult& result);
    void SyncLocalSaveToCloud(const char* logLine);
    void OnSyncOpenCloudSave(const SavedGameResult& result);
    // A callback for the game services that reaches this handler only while it exists.
    template <class Result>
    std::function<void(const Result&)> Bind(void (SaveHandler::*handler)(const Result&));

    SaveData localSave;
    double saveLastModified = 0.0;
    double saveLastSynced = 0.0;
    bool isInitialized = false;
    bool initLoadCalled = false;
    int openActions = 0;
    bool saveDeferred = false;
    std::function<void(bool)> reconciled;
    std::map<std::string, std::string> filesBeside;  // a record kept in memory only
};

}  // namespace arc
