// arcrally-server: the game's online services (accounts, cloud saves, achievements, verified
// leaderboards) over HTTP. See src/server/README.md.
#include <httplib.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/Device.h"
#include "server/RequestParsers.h"
#include "server/ScoreVerifier.h"
#include "server/ServerApi.h"
#include "server/ServerStore.h"

namespace {
using namespace arc::server;

constexpr const char* USAGE =
    "usage: arcrally-server [options]\n"
    "  --port N                  the port to listen on (default 8086; 0 picks a free one)\n"
    "  --host ADDRESS            the address to listen on (default 127.0.0.1, this machine only)\n"
    "  --data-dir DIR            the server's folder; the SQLite database is DIR/arcrally.db\n"
    "                            (default $XDG_DATA_HOME/arcrally-server, or ~/.local/share/arcrally-server)\n"
    "  --db URL                  postgresql://USER@HOST/DB (or sqlite:PATH) instead of the data folder's file\n"
    "  --threads N               request threads, one per open connection (default 32)\n"
    "  --requests-per-minute N   per signed-in device (default 120)\n"
    "  --accounts-per-hour N     new accounts per address (default 20)\n"
    "  --verify-queue N          score verifications waiting at most (default 16; then 503)\n"
    "  --allow-origin ORIGIN     a browser page's origin that may call the server (CORS), such as\n"
    "                            https://play.example.org; repeat for more (default none)\n"
    "  --help, --version\n";

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/arcrally-server";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/arcrally-server";
    return "arcrally-server-data";
}

struct Options {
    std::string host = "127.0.0.1";
    int port = 8086;
    std::string dataDir = DefaultDataDir();
    std::string db;
    int threads = 32;
    int verifyQueue = 16;
    ApiLimits limits;
};

bool Number(const char* text, double low, double high, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (!end || *end || v < low || v > high) return false;
    out = v;
    return true;
}

// "scheme://host[:port]" of http or https, and nothing else (no path, no "*": the origins are named).
bool IsOrigin(const std::string& text) {
    const size_t scheme = text.find("://");
    if (scheme == std::string::npos) return false;
    const std::string name = text.substr(0, scheme);
    if (name != "http" && name != "https") return false;
    const std::string host = text.substr(scheme + 3);
    if (host.empty()) return false;
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']')
            return false;
    return true;
}

// False with a message on a bad command line.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << USAGE;
            std::exit(0);
        }
        if (arg == "--version") {
            std::cout << "arcrally-server " << arc::Device::Version() << "\n";
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::cerr << "arcrally-server: " << arg << " needs a value (or is unknown)\n" << USAGE;
            return false;
        }
        const char* value = argv[++i];
        double n = 0;
        bool ok = true;
        if (arg == "--port") ok = Number(value, 0, 65535, n), o.port = static_cast<int>(n);
        else if (arg == "--host") o.host = value;
        else if (arg == "--data-dir") o.dataDir = value;
        else if (arg == "--db") o.db = value;
        else if (arg == "--threads") ok = Number(value, 1, 256, n), o.threads = static_cast<int>(n);
        else if (arg == "--requests-per-minute") ok = Number(value, 1, 1e7, o.limits.requestsPerMinute);
        else if (arg == "--accounts-per-hour") ok = Number(value, 1, 1e7, o.limits.accountsPerHour);
        else if (arg == "--verify-queue") ok = Number(value, 1, 10000, n), o.verifyQueue = static_cast<int>(n);
        else if (arg == "--allow-origin") ok = IsOrigin(value), o.limits.allowedOrigins.push_back(value);
        else {
            std::cerr << "arcrally-server: unknown option " << arg << "\n" << USAGE;
            return false;
        }
        if (!ok) {
            std::cerr << "arcrally-server: " << arg << " " << value << " is out of range or malformed\n";
            return false;
        }
    }
    return true;
}

httplib::Server* running = nullptr;
void StopOnSignal(int) {
    if (running) running->stop();
}
}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    // A client that goes away mid-reply must not end the server (httplib writes with plain send).
    std::signal(SIGPIPE, SIG_IGN);
    try {
        std::string url = o.db;
        if (url.empty()) {
            std::filesystem::create_directories(o.dataDir);
            url = "sqlite:" + (std::filesystem::path(o.dataDir) / "arcrally.db").string();
        }
        ServerStore store(url, o.threads + 2);
        const int schema = store.Migrate();
        ScoreVerifier verifier(o.verifyQueue);
        ServerApi api(store, verifier, o.limits);

        httplib::Server server;
        server.new_task_queue = [&o] { return new httplib::ThreadPool(static_cast<size_t>(o.threads)); };
        server.set_payload_max_length(MAX_BODY_BYTES);
        server.set_read_timeout(10, 0);
        server.set_write_timeout(10, 0);
        // httplib gives each connection a thread while it is open: short keep-alives keep a few
        // idle clients from holding every thread (a proxy in front multiplexes many players).
        server.set_keep_alive_max_count(100);
        server.set_keep_alive_timeout(2);
        // Small JSON replies: send them at once instead of waiting for the client's ACK.
        server.set_tcp_nodelay(true);
        // One line per request: method, path, status. Never headers or bodies (the secret).
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            if (res.status >= 500) std::cerr << req.method << " " << req.path << " " << res.status << "\n";
        });
        api.Install(server);

        const int port = o.port == 0 ? server.bind_to_any_port(o.host.c_str()) : (server.bind_to_port(o.host.c_str(), o.port) ? o.port : -1);
        if (port < 0) {
            std::cerr << "arcrally-server: cannot listen on " << o.host << ":" << o.port << "\n";
            return 1;
        }
        running = &server;
        std::signal(SIGINT, StopOnSignal);
        std::signal(SIGTERM, StopOnSignal);
        std::printf("arcrally-server: listening on http://%s:%d (%s, schema %d, %zu boards)\n", o.host.c_str(), port,
                    store.EngineName().c_str(), schema, verifier.Boards().size());
        std::fflush(stdout);
        server.listen_after_bind();
        running = nullptr;
    } catch (const std::exception& e) {
        std::cerr << "arcrally-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
