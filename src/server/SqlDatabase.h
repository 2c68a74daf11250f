#pragma once
// One connection to the server's database, whichever engine holds it. The server's store speaks
// one SQL text to both engines: parameters are written $1, $2, ... (each in its order of first
// use), columns are BIGINT or TEXT, and a statement that changes rows says RETURNING to tell
// what it changed.
//
//   db.Query("SELECT name FROM accounts WHERE account_id = $1", {SqlParam(id)});
//
// Every failure throws SqlError. A connection is used by one thread at a time; the pool hands
// them out (SqlPool).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace arc::server {

class SqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bound value: text, a 64-bit integer, or NULL.
struct SqlParam {
    std::variant<std::monostate, std::string, int64_t> value;
    SqlParam() = default;
    SqlParam(std::string s) : value(std::move(s)) {}
    SqlParam(const char* s) : value(std::string(s)) {}
    SqlParam(int64_t v) : value(v) {}
    SqlParam(int v) : value(static_cast<int64_t>(v)) {}
};

// A result row: every column as text, NULL as nothing.
using SqlRow = std::vector<std::optional<std::string>>;

class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;
    virtual std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
    // Runs statements separated by ';' without parameters (the migrations).
    virtual void ExecScript(const std::string& sql) = 0;
    // "sqlite" or "postgresql".
    virtual const char* Engine() const = 0;
    // Begins a transaction that holds the write lock at once (so two processes migrating, or two
    // writers, wait for each other instead of failing half way).
    virtual void BeginExclusive() = 0;

    // Runs `work` in a transaction: committed when it returns, rolled back when it throws.
    template <class Work>
    auto Transaction(Work&& work, bool exclusive = false) {
        exclusive ? BeginExclusive() : (void)Query("BEGIN");
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                Query("COMMIT");
            } else {
                auto result = work();
                Query("COMMIT");
                return result;
            }
        } catch (...) {
            try {
                Query("ROLLBACK");
            } catch (...) {
            }
            throw;
        }
    }
};

// Opens a connection to "sqlite:PATH" or a "postgresql://..." URL.
std::unique_ptr<SqlDatabase> OpenDatabase(const std::string& url);

}  // namespace arc::server
