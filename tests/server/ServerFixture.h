#pragma once
// The real arcrally-server on loopback for tests, on a scratch SQLite file or on a scratch
// PostgreSQL cluster that the test starts itself (initdb + pg_ctl from Debian's postgresql
// package, as the "postgres" user when the test runs as root, which PostgreSQL refuses to be).
#include <sys/types.h>

#include <string>
#include <vector>

namespace arc::test {

// A folder under /tmp, removed with everything in it when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    const std::string& Path() const { return path; }

private:
    std::string path;
};

class ScratchPostgres {
public:
    // Starts a cluster on a free loopback port; throws with the log on failure.
    ScratchPostgres();
    ~ScratchPostgres();
    // postgresql://postgres@127.0.0.1:PORT/postgres
    const std::string& Url() const { return url; }

private:
    ScratchFolder folder{"arc-pg"};
    std::string bin;
    std::string url;
};

class ServerProcess {
public:
    // "sqlite" keeps the database in `dataDir`; otherwise `db` is passed as --db. Port 0 picks one.
    ServerProcess(const std::string& dataDir, const std::string& db, int port = 0,
                  const std::vector<std::string>& extra = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // SIGKILL: the process ends mid-work, as a crash would.
    void Kill();
    void Stop();

private:
    pid_t pid = -1;
    int port = 0;
};

// A port nothing listens on now.
int FreePort();
// The path of a committed proof replay of tests/courses/replays.
std::string ProofReplay(const std::string& fileName);
std::string ReadText(const std::string& path);

}  // namespace arc::test
