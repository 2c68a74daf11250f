#pragma once
// The numbered schema migrations of src/server/migrations, built into the server. Migrate
// brings a database up to the newest one; several processes may start on one database at
// once (they take turns), and a database newer than this server is refused.
#include <string>
#include <vector>

#include "server/SqlDatabase.h"

namespace arc::server {

struct Migration {
    int version;
    std::string name;
    std::string sql;
};

// In version order (generated from the migration files by the build).
const std::vector<Migration>& Migrations();
// Applies what is missing; returns the schema version the database is at afterwards.
int Migrate(SqlDatabase& db);

}  // namespace arc::server
