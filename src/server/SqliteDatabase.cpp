// The embedded engine: one SQLite file, in WAL mode so that readers never wait for the writer,
// with full sync so that an accepted score survives the process being killed.
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "server/SqlDatabase.h"

namespace arc::server {

namespace {
class SqliteDatabase : public SqlDatabase {
public:
    explicit SqliteDatabase(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw SqlError("cannot open the database " + path + ": " + reason);
        }
        // Several server threads (or processes) share the file: wait for a lock instead of failing.
        sqlite3_busy_timeout(db, 10000);
        ExecScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON");
    }
    ~SqliteDatabase() override { sqlite3_close(db); }

    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlParam>& params) override {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) Fail("prepare");
        struct Finalize {
            sqlite3_stmt* s;
            ~Finalize() { sqlite3_finalize(s); }
        } finalize{stmt};
        // "$N" is a named parameter to SQLite, numbered in order of first use: bind by name.
        for (size_t i = 0; i < params.size(); ++i) {
            const int index = sqlite3_bind_parameter_index(stmt, ("$" + std::to_string(i + 1)).c_str());
            if (index > 0) Bind(stmt, index, params[i]);
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) Fail("step");
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                    row.emplace_back();
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void ExecScript(const std::string& sql) override {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string reason = message ? message : "unknown error";
            sqlite3_free(message);
            throw SqlError("sqlite: " + reason);
        }
    }

    const char* Engine() const override { return "sqlite"; }
    void BeginExclusive() override { Query("BEGIN IMMEDIATE", {}); }

private:
    void Bind(sqlite3_stmt* stmt, int index, const SqlParam& p) {
        int rc = SQLITE_OK;
        if (const auto* s = std::get_if<std::string>(&p.value))
            rc = sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else if (const auto* v = std::get_if<int64_t>(&p.value))
            rc = sqlite3_bind_int64(stmt, index, *v);
        else
            rc = sqlite3_bind_null(stmt, index);
        if (rc != SQLITE_OK) Fail("bind");
    }
    [[noreturn]] void Fail(const char* what) { throw SqlError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db)); }

    sqlite3* db = nullptr;
};
}  // namespace

std::unique_ptr<SqlDatabase> OpenSqlite(const std::string& path) { return std::make_unique<SqliteDatabase>(path); }

}  // namespace arc::server
