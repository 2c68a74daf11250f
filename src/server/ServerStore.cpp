#include "server/ServerStore.h"

#include <algorithm>

#include "server/Migrations.h"

namespace arc::server {

namespace {
int64_t Int(const std::optional<std::string>& v) { return v ? std::stoll(*v) : 0; }
std::string Text(const std::optional<std::string>& v) { return v.value_or(""); }

const char* ENTRY_COLUMNS =
    "SELECT s.account_id, a.name, s.score, s.turns, s.flags, "
    "(SELECT COUNT(*) FROM scores b WHERE b.board_id = s.board_id AND b.score < s.score) + 1 "
    "FROM scores s JOIN accounts a ON a.account_id = s.account_id ";

BoardEntry EntryFrom(const SqlRow& r) {
    return BoardEntry{Int(r[5]), Text(r[0]), Text(r[1]), Int(r[2]), Int(r[3]), Int(r[4])};
}
}  // namespace

// A connection out of the pool for one call. A connection that saw an error is closed rather
// than handed to the next caller (it may be in a broken transaction or lost its server).
class ServerStore::Lease {
public:
    explicit Lease(ServerStore& store) : store(store) {
        std::unique_lock<std::mutex> lock(store.mutex);
        store.available.wait(lock, [&] { return !store.idle.empty() || store.open < store.maxConnections; });
        if (!store.idle.empty()) {
            db = std::move(store.idle.back());
            store.idle.pop_back();
            return;
        }
        ++store.open;
        lock.unlock();
        try {
            db = OpenDatabase(store.url);
        } catch (...) {
            Release(false);
            throw;
        }
    }
    ~Lease() { Release(!failed); }
    SqlDatabase& Db() { return *db; }
    void Failed() { failed = true; }

private:
    void Release(bool keep) {
        std::lock_guard<std::mutex> lock(store.mutex);
        if (keep && db) store.idle.push_back(std::move(db));
        else --store.open;
        store.available.notify_one();
    }
    ServerStore& store;
    std::unique_ptr<SqlDatabase> db;
    bool failed = false;
};

template <class Work>
auto ServerStore::With(Work&& work) {
    Lease lease(*this);
    try {
        return work(lease.Db());
    } catch (...) {
        lease.Failed();
        throw;
    }
}

ServerStore::ServerStore(std::string url, int connections)
    : url(std::move(url)), maxConnections(std::max(1, connections)) {
    engine = With([](SqlDatabase& db) { return std::string(db.Engine()); });
}

int ServerStore::Migrate() {
    return With([](SqlDatabase& db) { return arc::server::Migrate(db); });
}

bool ServerStore::CreateAccount(const Account& account, const std::string& nameKey, const std::string& deviceId,
                                const std::string& secretHash, int64_t nowMs) {
    return With([&](SqlDatabase& db) {
        return db.Transaction([&] {
            const auto made = db.Query(
                "INSERT INTO accounts (account_id, name, name_key, created_ms) VALUES ($1, $2, $3, $4) "
                "ON CONFLICT DO NOTHING RETURNING account_id",
                {account.accountId, account.name, nameKey, nowMs});
            if (made.empty()) return false;
            db.Query("INSERT INTO devices (device_id, account_id, secret_hash, created_ms) VALUES ($1, $2, $3, $4)",
                     {deviceId, account.accountId, secretHash, nowMs});
            return true;
        });
    });
}

void ServerStore::AddDevice(const std::string& accountId, const std::string& deviceId, const std::string& secretHash,
                            int64_t nowMs) {
    With([&](SqlDatabase& db) {
        db.Query("INSERT INTO devices (device_id, account_id, secret_hash, created_ms) VALUES ($1, $2, $3, $4)",
                 {deviceId, accountId, secretHash, nowMs});
    });
}

std::optional<std::pair<Account, std::string>> ServerStore::DeviceAccount(const std::string& deviceId) {
    return With([&](SqlDatabase& db) -> std::optional<std::pair<Account, std::string>> {
        const auto rows = db.Query(
            "SELECT a.account_id, a.name, d.secret_hash FROM devices d JOIN accounts a ON a.account_id = d.account_id "
            "WHERE d.device_id = $1",
            {deviceId});
        if (rows.empty()) return std::nullopt;
        return std::make_pair(Account{Text(rows[0][0]), Text(rows[0][1])}, Text(rows[0][2]));
    });
}

void ServerStore::RemoveDevice(const std::string& deviceId) {
    With([&](SqlDatabase& db) { db.Query("DELETE FROM devices WHERE device_id = $1", {deviceId}); });
}

std::optional<Account> ServerStore::AccountById(const std::string& accountId) {
    return With([&](SqlDatabase& db) -> std::optional<Account> {
        const auto rows = db.Query("SELECT account_id, name FROM accounts WHERE account_id = $1", {accountId});
        if (rows.empty()) return std::nullopt;
        return Account{Text(rows[0][0]), Text(rows[0][1])};
    });
}

bool ServerStore::SetName(const std::string& accountId, const std::string& name, const std::string& nameKey) {
    return With([&](SqlDatabase& db) {
        return db.Transaction([&] {
            const auto holder = db.Query("SELECT account_id FROM accounts WHERE name_key = $1", {nameKey});
            if (!holder.empty() && Text(holder[0][0]) != accountId) return false;
            db.Query("UPDATE accounts SET name = $1, name_key = $2 WHERE account_id = $3", {name, nameKey, accountId});
            return true;
        });
    });
}

void ServerStore::PutPairingCode(const std::string& codeHash, const std::string& accountId, int64_t expiresMs) {
    With([&](SqlDatabase& db) {
        db.Transaction([&] {
            // One live code per account; expired ones of anybody go too.
            db.Query("DELETE FROM pairing_codes WHERE account_id = $1 OR expires_ms < $2", {accountId, expiresMs - 3600000});
            db.Query("INSERT INTO pairing_codes (code_hash, account_id, expires_ms) VALUES ($1, $2, $3)",
                     {codeHash, accountId, expiresMs});
        });
    });
}

std::optional<std::string> ServerStore::TakePairingCode(const std::string& codeHash, int64_t nowMs) {
    return With([&](SqlDatabase& db) -> std::optional<std::string> {
        // DELETE ... RETURNING: of two devices claiming one code at once, only one gets it.
        const auto rows =
            db.Query("DELETE FROM pairing_codes WHERE code_hash = $1 RETURNING account_id, expires_ms", {codeHash});
        if (rows.empty() || Int(rows[0][1]) < nowMs) return std::nullopt;
        return Text(rows[0][0]);
    });
}

std::optional<StoredSave> ServerStore::ReadSave(const std::string& accountId, const std::string& name) {
    return With([&](SqlDatabase& db) -> std::optional<StoredSave> {
        const auto rows = db.Query(
            "SELECT version, played_ms, description, modified_ms, bytes FROM saves WHERE account_id = $1 AND name = $2",
            {accountId, name});
        if (rows.empty()) return std::nullopt;
        const SqlRow& r = rows[0];
        return StoredSave{Int(r[0]), Int(r[1]), Text(r[2]), Int(r[3]), Text(r[4])};
    });
}

std::optional<int64_t> ServerStore::WriteSave(const std::string& accountId, const std::string& name,
                                              int64_t expectedVersion, const StoredSave& save) {
    return With([&](SqlDatabase& db) -> std::optional<int64_t> {
        const std::vector<SqlParam> values = {accountId, name, save.playedMs, save.description, save.modifiedMs,
                                              save.bytesBase64, expectedVersion};
        const auto rows =
            expectedVersion == 0
                ? db.Query("INSERT INTO saves (account_id, name, version, played_ms, description, modified_ms, bytes) "
                           "VALUES ($1, $2, $7 + 1, $3, $4, $5, $6) ON CONFLICT DO NOTHING RETURNING version",
                           values)
                : db.Query("UPDATE saves SET version = version + 1, played_ms = $3, description = $4, modified_ms = $5, "
                           "bytes = $6 WHERE account_id = $1 AND name = $2 AND version = $7 RETURNING version",
                           values);
        if (rows.empty()) return std::nullopt;
        return Int(rows[0][0]);
    });
}

void ServerStore::UnlockAchievement(const std::string& accountId, const std::string& id, int64_t nowMs) {
    With([&](SqlDatabase& db) {
        db.Query("INSERT INTO achievements (account_id, achievement, unlocked_ms) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                 {accountId, id, nowMs});
    });
}

std::vector<std::string> ServerStore::Achievements(const std::string& accountId) {
    return With([&](SqlDatabase& db) {
        std::vector<std::string> ids;
        for (const SqlRow& r : db.Query("SELECT achievement FROM achievements WHERE account_id = $1 ORDER BY achievement",
                                        {accountId}))
            ids.push_back(Text(r[0]));
        return ids;
    });
}

bool ServerStore::SubmitScore(const VerifiedScore& s, int64_t nowMs) {
    return With([&](SqlDatabase& db) {
        return db.Transaction([&] {
            const std::vector<SqlParam> values = {s.boardId, s.accountId, s.score, s.turns, s.flags, s.replay, nowMs};
            db.Query("INSERT INTO accepted_replays (board_id, account_id, score, replay, submitted_ms) "
                     "VALUES ($1, $2, $3, $4, $5)",
                     {s.boardId, s.accountId, s.score, s.replay, nowMs});
            const auto best = db.Query(
                "INSERT INTO scores (board_id, account_id, score, turns, flags, replay, submitted_ms) "
                "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (board_id, account_id) DO UPDATE SET "
                "score = excluded.score, turns = excluded.turns, flags = excluded.flags, replay = excluded.replay, "
                "submitted_ms = excluded.submitted_ms WHERE excluded.score < scores.score RETURNING score",
                values);
            if (!best.empty() && !s.heats.empty()) {
                db.Query("DELETE FROM championship_heats WHERE board_id = $1 AND account_id = $2", {s.boardId, s.accountId});
                for (const VerifiedHeat& h : s.heats)
                    db.Query("INSERT INTO championship_heats (board_id, account_id, event_number, heat, heat_ms, turns) "
                             "VALUES ($1, $2, $3, $4, $5, $6)",
                             {s.boardId, s.accountId, h.eventNumber, h.heat, h.heatMs, h.turns});
            }
            return !best.empty();
        });
    });
}

std::vector<VerifiedHeat> ServerStore::EntryHeats(const std::string& boardId, const std::string& accountId) {
    return With([&](SqlDatabase& db) {
        std::vector<VerifiedHeat> heats;
        for (const SqlRow& r : db.Query("SELECT event_number, heat, heat_ms, turns FROM championship_heats "
                                        "WHERE board_id = $1 AND account_id = $2 ORDER BY event_number, heat",
                                        {boardId, accountId}))
            heats.push_back({Int(r[0]), Int(r[1]), Int(r[2]), Int(r[3])});
        return heats;
    });
}

std::vector<BoardEntry> ServerStore::Entries(SqlDatabase& db, const std::string& boardId, int64_t offset, int64_t count) {
    std::vector<BoardEntry> entries;
    for (const SqlRow& r : db.Query(std::string(ENTRY_COLUMNS) +
                                        "WHERE s.board_id = $1 ORDER BY s.score, s.submitted_ms, s.account_id "
                                        "LIMIT $2 OFFSET $3",
                                    {boardId, count, offset}))
        entries.push_back(EntryFrom(r));
    return entries;
}

std::vector<BoardEntry> ServerStore::TopEntries(const std::string& boardId, int64_t startRank, int64_t count) {
    return With([&](SqlDatabase& db) { return Entries(db, boardId, std::max<int64_t>(0, startRank - 1), count); });
}

std::optional<BoardEntry> ServerStore::EntryOf(const std::string& boardId, const std::string& accountId) {
    return With([&](SqlDatabase& db) -> std::optional<BoardEntry> {
        const auto rows =
            db.Query(std::string(ENTRY_COLUMNS) + "WHERE s.board_id = $1 AND s.account_id = $2", {boardId, accountId});
        if (rows.empty()) return std::nullopt;
        return EntryFrom(rows[0]);
    });
}

std::vector<BoardEntry> ServerStore::EntriesAround(const std::string& boardId, const std::string& accountId, int64_t span) {
    const std::optional<BoardEntry> own = EntryOf(boardId, accountId);
    if (!own) return {};
    return With([&](SqlDatabase& db) {
        // The player's place in the board's order (after those with better scores, and those
        // with the same score who got it first).
        const auto before = db.Query(
            "SELECT COUNT(*) FROM scores b, scores m WHERE m.board_id = $1 AND m.account_id = $2 AND b.board_id = $1 "
            "AND (b.score < m.score OR (b.score = m.score AND (b.submitted_ms < m.submitted_ms OR "
            "(b.submitted_ms = m.submitted_ms AND b.account_id < m.account_id))))",
            {boardId, accountId});
        const int64_t position = before.empty() ? 0 : Int(before[0][0]);
        const int64_t first = std::max<int64_t>(0, position - span);
        return Entries(db, boardId, first, position - first + span + 1);
    });
}

int64_t ServerStore::EntryCount(const std::string& boardId) {
    return With([&](SqlDatabase& db) { return Int(db.Query("SELECT COUNT(*) FROM scores WHERE board_id = $1", {boardId})[0][0]); });
}

std::optional<std::string> ServerStore::BestReplay(const std::string& boardId) {
    return With([&](SqlDatabase& db) -> std::optional<std::string> {
        const auto rows = db.Query(
            "SELECT replay FROM scores WHERE board_id = $1 ORDER BY score, submitted_ms, account_id LIMIT 1", {boardId});
        if (rows.empty()) return std::nullopt;
        return Text(rows[0][0]);
    });
}

int64_t ServerStore::AcceptedReplayCount(const std::string& boardId, const std::string& accountId) {
    return With([&](SqlDatabase& db) {
        return Int(db.Query("SELECT COUNT(*) FROM accepted_replays WHERE board_id = $1 AND account_id = $2",
                            {boardId, accountId})[0][0]);
    });
}

}  // namespace arc::server
