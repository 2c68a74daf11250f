#include "ServerFixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef ARC_SERVER_BINARY
#error "the tests need the path of arcrally-server"
#endif

namespace arc::test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ProofReplay(const std::string& fileName) { return std::string(ARC_SOURCE_DIR) + "/tests/courses/replays/" + fileName; }

int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    const int port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

namespace {
// Runs a command (argv) to its end, as the "postgres" user when we are root; its exit status.
int Run(std::vector<std::string> args) {
    if (::geteuid() == 0) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
    const pid_t child = ::fork();
    if (child == 0) {
        // initdb and pg_ctl tell their story on standard output; the errors stay.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PostgresBin() {
    for (const char* version : {"17", "16", "15", "14", "13"}) {
        const std::string bin = std::string("/usr/lib/postgresql/") + version + "/bin";
        if (fs::exists(bin + "/initdb")) return bin;
    }
    throw std::runtime_error("PostgreSQL is not installed (tools/setup.sh installs the postgresql package)");
}
}  // namespace

ScratchPostgres::ScratchPostgres() : bin(PostgresBin()) {
    if (::geteuid() == 0) {
        const passwd* pg = ::getpwnam("postgres");
        if (!pg || ::chown(folder.Path().c_str(), pg->pw_uid, pg->pw_gid) != 0)
            throw std::runtime_error("cannot hand the scratch folder to the postgres user");
    }
    const std::string data = folder.Path() + "/data";
    const std::string log = folder.Path() + "/log";
    if (Run({bin + "/initdb", "-D", data, "-A", "trust", "-U", "postgres", "--no-sync", "-E", "UTF8"}) != 0)
        throw std::runtime_error("initdb failed");
    const int port = FreePort();
    const std::string options = "-p " + std::to_string(port) + " -k " + folder.Path() +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200";
    if (Run({bin + "/pg_ctl", "-D", data, "-o", options, "-l", log, "-w", "-t", "30", "start"}) != 0)
        throw std::runtime_error("PostgreSQL did not start: " + ReadText(log));
    url = "postgresql://postgres@127.0.0.1:" + std::to_string(port) + "/postgres";
}

ScratchPostgres::~ScratchPostgres() { Run({bin + "/pg_ctl", "-D", folder.Path() + "/data", "-m", "immediate", "-w", "stop"}); }

ServerProcess::ServerProcess(const std::string& dataDir, const std::string& db, int wanted,
                             const std::vector<std::string>& extra) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("no pipe");
    std::vector<std::string> args = {ARC_SERVER_BINARY, "--port", std::to_string(wanted), "--data-dir", dataDir,
                                     "--requests-per-minute", "100000", "--accounts-per-hour", "100000"};
    if (db != "sqlite") args.insert(args.end(), {"--db", db});
    args.insert(args.end(), extra.begin(), extra.end());
    pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The first line says where it listens.
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const size_t colon = line.rfind(':');
    if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
        Kill();
        throw std::runtime_error("arcrally-server did not start: " + line);
    }
    port = std::atoi(line.c_str() + colon + 1);
}

ServerProcess::~ServerProcess() { Stop(); }

void ServerProcess::Kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

void ServerProcess::Stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace arc::test
