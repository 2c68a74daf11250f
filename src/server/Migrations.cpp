#include "server/Migrations.h"

namespace arc::server {

namespace {
int CurrentVersion(SqlDatabase& db) {
    const auto rows = db.Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    return rows.empty() || !rows[0][0] ? 0 : std::stoi(*rows[0][0]);
}

int ApplyMissing(SqlDatabase& db) {
    return db.Transaction(
        [&db] {
            int version = CurrentVersion(db);
            const int newest = Migrations().empty() ? 0 : Migrations().back().version;
            if (version > newest)
                throw SqlError("the database is at schema version " + std::to_string(version) +
                               ", newer than this server (" + std::to_string(newest) + ")");
            for (const Migration& m : Migrations()) {
                if (m.version <= version) continue;
                db.ExecScript(m.sql);
                db.Query("INSERT INTO schema_migrations (version, name) VALUES ($1, $2)", {m.version, m.name});
                version = m.version;
            }
            return version;
        },
        true);
}
}  // namespace

int Migrate(SqlDatabase& db) {
    const bool postgres = std::string(db.Engine()) == "postgresql";
    // Two processes starting together on PostgreSQL: the second waits until the first is done.
    if (postgres) db.Query("SELECT pg_advisory_lock(7347001)");
    try {
        db.ExecScript("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, name TEXT NOT NULL)");
        const int version = ApplyMissing(db);
        if (postgres) db.Query("SELECT pg_advisory_unlock(7347001)");
        return version;
    } catch (...) {
        if (postgres) db.Query("SELECT pg_advisory_unlock(7347001)");
        throw;
    }
}

}  // namespace arc::server
