// PostgreSQL over libpq: every value travels as text, and the server infers the types from
// the columns they meet.
#include <libpq-fe.h>

#include "server/SqlDatabase.h"

namespace arc::server {

namespace {
class PostgresDatabase : public SqlDatabase {
public:
    explicit PostgresDatabase(const std::string& url) : conn(PQconnectdb(url.c_str())) {
        if (!conn || PQstatus(conn) != CONNECTION_OK) {
            // The URL may carry a password: the reason never repeats it.
            const std::string reason = conn ? PQerrorMessage(conn) : "out of memory";
            PQfinish(conn);
            throw SqlError("cannot connect to PostgreSQL: " + reason);
        }
        ExecScript("SET client_min_messages = warning");
    }
    ~PostgresDatabase() override { PQfinish(conn); }

    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlParam>& params) override {
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            if (const auto* s = std::get_if<std::string>(&params[i].value)) texts[i] = *s;
            else if (const auto* v = std::get_if<int64_t>(&params[i].value)) texts[i] = std::to_string(*v);
            else continue;
            values[i] = texts[i].c_str();
        }
        PGresult* res = PQexecParams(conn, sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(), nullptr,
                                     nullptr, 0);
        struct Clear {
            PGresult* r;
            ~Clear() { PQclear(r); }
        } clear{res};
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw SqlError(std::string("postgresql: ") + PQerrorMessage(conn));
        std::vector<SqlRow> rows;
        for (int r = 0; r < PQntuples(res); ++r) {
            SqlRow row;
            for (int c = 0; c < PQnfields(res); ++c) {
                if (PQgetisnull(res, r, c)) row.emplace_back();
                else row.emplace_back(std::string(PQgetvalue(res, r, c), static_cast<size_t>(PQgetlength(res, r, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void ExecScript(const std::string& sql) override {
        PGresult* res = PQexec(conn, sql.c_str());
        const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
        PQclear(res);
        if (!ok) throw SqlError(std::string("postgresql: ") + PQerrorMessage(conn));
    }

    const char* Engine() const override { return "postgresql"; }
    // Serializable would make the callers retry; the few writes that must not interleave (the
    // migrations) take a table lock after this.
    void BeginExclusive() override { Query("BEGIN", {}); }

private:
    PGconn* conn;
};
}  // namespace

std::unique_ptr<SqlDatabase> OpenPostgres(const std::string& url) { return std::make_unique<PostgresDatabase>(url); }

std::unique_ptr<SqlDatabase> OpenSqlite(const std::string& path);

std::unique_ptr<SqlDatabase> OpenDatabase(const std::string& url) {
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return OpenPostgres(url);
    if (url.rfind("sqlite:", 0) == 0) return OpenSqlite(url.substr(7));
    throw SqlError("the database must be sqlite:PATH or a postgresql:// URL");
}

}  // namespace arc::server
