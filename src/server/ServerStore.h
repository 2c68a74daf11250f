#pragma once
// Everything the server keeps, behind one interface over either engine (SqlDatabase): accounts
// and their devices, pairing codes, cloud saves, achievements and leaderboard scores. Nothing
// lives in the server process between requests, so any number of processes can serve one
// PostgreSQL database.
//
// Each call takes a connection from the pool for its own duration; calls may come from any
// thread.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/SqlDatabase.h"

namespace arc::server {

struct Account {
    std::string accountId;
    std::string name;
};

struct StoredSave {
    int64_t version = 0;  // 0: there is none yet
    int64_t playedMs = 0;
    std::string description;
    int64_t modifiedMs = 0;
    std::string bytesBase64;
};

struct BoardEntry {
    int64_t rank = 0;  // 1-based; equal scores share a rank
    std::string accountId;
    std::string name;
    int64_t score = 0;
    int64_t turns = 0;
    int64_t flags = 0;
};

// One heat of a championship entry, as the server drove it.
struct VerifiedHeat {
    int64_t eventNumber = 0;
    int64_t heat = 0;    // 1 to 3 qualifying, 4 the final
    int64_t heatMs = 0;  // the heat's own time
    int64_t turns = 0;
};

struct VerifiedScore {
    std::string boardId;
    std::string accountId;
    int64_t score = 0;
    int64_t turns = 0;
    int64_t flags = 0;
    std::string replay;
    std::vector<VerifiedHeat> heats;  // a championship entry's
};

class ServerStore {
public:
    // `url`: "sqlite:PATH" or "postgresql://..."; at most `connections` open at once.
    ServerStore(std::string url, int connections);
    // Brings the schema up to date; returns its version.
    int Migrate();
    const std::string& EngineName() const { return engine; }

    // --- accounts ---
    // A new account with one device; false when the name key is taken (pick another id).
    bool CreateAccount(const Account& account, const std::string& nameKey, const std::string& deviceId,
                       const std::string& secretHash, int64_t nowMs);
    void AddDevice(const std::string& accountId, const std::string& deviceId, const std::string& secretHash, int64_t nowMs);
    // The account and the stored hash of the device, if the device exists.
    std::optional<std::pair<Account, std::string>> DeviceAccount(const std::string& deviceId);
    void RemoveDevice(const std::string& deviceId);
    std::optional<Account> AccountById(const std::string& accountId);
    // False when another account holds a name with the same key.
    bool SetName(const std::string& accountId, const std::string& name, const std::string& nameKey);

    // --- pairing codes (stored hashed) ---
    void PutPairingCode(const std::string& codeHash, const std::string& accountId, int64_t expiresMs);
    // The account of a code that has not expired; the code is used up either way.
    std::optional<std::string> TakePairingCode(const std::string& codeHash, int64_t nowMs);

    // --- saves ---
    std::optional<StoredSave> ReadSave(const std::string& accountId, const std::string& name);
    // Writes when the stored version is `expectedVersion` (0: none stored); the new version,
    // or nothing when the stored one moved on.
    std::optional<int64_t> WriteSave(const std::string& accountId, const std::string& name, int64_t expectedVersion,
                                     const StoredSave& save);

    // --- achievements ---
    void UnlockAchievement(const std::string& accountId, const std::string& id, int64_t nowMs);
    std::vector<std::string> Achievements(const std::string& accountId);

    // --- leaderboards ---
    // Keeps the replay, and the score if it is the player's best on the board; true when it is.
    bool SubmitScore(const VerifiedScore& score, int64_t nowMs);
    std::vector<BoardEntry> TopEntries(const std::string& boardId, int64_t startRank, int64_t count);
    std::optional<BoardEntry> EntryOf(const std::string& boardId, const std::string& accountId);
    // The entries ranked `span` places above and below the player's (with the player's).
    std::vector<BoardEntry> EntriesAround(const std::string& boardId, const std::string& accountId, int64_t span);
    int64_t EntryCount(const std::string& boardId);
    // The heats of the player's championship entry, in event order.
    std::vector<VerifiedHeat> EntryHeats(const std::string& boardId, const std::string& accountId);
    // The replay of the board's best entry.
    std::optional<std::string> BestReplay(const std::string& boardId);
    // Every replay kept for the player on the board (oldest first): the load test's check.
    int64_t AcceptedReplayCount(const std::string& boardId, const std::string& accountId);

private:
    class Lease;
    template <class Work>
    auto With(Work&& work);
    std::vector<BoardEntry> Entries(SqlDatabase& db, const std::string& boardId, int64_t offset, int64_t count);

    std::string url;
    std::string engine;
    int maxConnections;
    std::mutex mutex;
    std::condition_variable available;
    std::vector<std::unique_ptr<SqlDatabase>> idle;
    int open = 0;
};

}  // namespace arc::server
