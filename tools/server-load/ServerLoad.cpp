// A bounded load test of arcrally-server on loopback: many simulated players submit verified
// scores (the committed proof replays of the leaderboard courses, and the championships' totals
// with their committed proof heats) and read boards at once, for
// a fixed time; optionally the server is killed (SIGKILL) mid-load and started again on the
// same database, after which every score it had accepted must still be on its board.
//
//   arcrally-server-load [--engine sqlite|postgresql] [--players N] [--seconds S] [--clients C]
//                        [--server-threads T] [--kill-after S] [--submit-share F] [--processes P]
//
// Prints requests per second, p50/p99 latency per kind of request (a lap "submit", a championship
// "total", a "board" read), the verification cost per score and per total (the server's own
// measure) and the check after the kill. See src/server/README.md.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "GameSetup.h"
#include "ProofHeats.h"
#include "ServerFixture.h"
#include "championship/ChampionshipHandler.h"
#include "courses/CourseHandler.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "presentation/Language.h"
#include "race/RaceHeadless.h"
#include "race/RaceReplay.h"
#include "race/RaceReplayPlayer.h"

namespace {
using nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace arc;

struct Options {
    std::string engine = "sqlite";
    int players = 200;
    double seconds = 20;
    int clients = 32;
    int serverThreads = 32;
    double killAfter = -1;
    double submitShare = 0.3;
    int processes = 1;
};

struct Lap {
    std::string board;
    int64_t score;
    int turns;
    int flags;
    std::string replay;
    std::vector<std::string> heats;  // a championship total's, instead of a replay
};

struct Player {
    std::string header;
};

struct Accepted {
    size_t player;
    std::string board;
    int64_t score;
};

struct Stats {
    std::mutex mutex;
    std::map<std::string, std::vector<double>> latencyMs;  // by kind
    std::map<std::string, std::map<int, int>> statuses;
    std::vector<double> verifyUs;
    std::vector<double> verifyTotalUs;  // championship totals
    std::vector<Accepted> accepted;
    void Add(const std::string& kind, double ms, int status) {
        std::lock_guard<std::mutex> lock(mutex);
        latencyMs[kind].push_back(ms);
        statuses[kind][status]++;
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Every finishing proof replay of a course with a board, with what it truly drives.
std::vector<Lap> TrueLaps() {
    Resources::SetFolders(GameSetup::ResourceFolder(), GameSetup::AssetFolder());
    GameSetup::RegisterComponents();
    Language::Instance().LoadLanguage();
    Debug::SetQuietBelow(LogLevel::Error);
    std::vector<Lap> laps;
    for (const auto& course : CourseHandler::Instance().GetAllCourseData()) {
        if (!course->HasLeaderboard() || !course->name) continue;
        for (int c = 1; c <= 5; ++c) {
            const std::string file = arc::test::ProofReplay(RaceReplay::CourseSlug(*course->name) + "-challenge-" +
                                                            std::to_string(c) + ".replay");
            if (!std::filesystem::exists(file)) continue;
            const std::string text = arc::test::ReadText(file);
            HeadlessRace race;
            const ReplayOutcome out = RaceReplayPlayer::Play(race, RaceReplay::Parse(text, file));
            if (out.ending != "finished") {
                std::fprintf(stderr, "%s: %s %s\n", file.c_str(), out.ending.c_str(), out.error.c_str());
                continue;
            }
            laps.push_back({course->leaderboardId, static_cast<int32_t>(out.lapTime * 1000.0f), out.turns, out.flags, text, {}});
        }
    }
    // Each championship's total with its committed proof heats (tests/championship/replays).
    for (const auto& championship : ChampionshipHandler::Instance().GetChampionshipDataList()) {
        arc::test::ProofHeatsTotal proof = arc::test::ReadProofHeats(*championship, ARC_SOURCE_DIR);
        laps.push_back({championship->GetLeaderboardId(), proof.score, 0, 0, "", std::move(proof.heats)});
    }
    return laps;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const char* v = argv[i + 1];
        if (a == "--engine") o.engine = v;
        else if (a == "--players") o.players = std::atoi(v);
        else if (a == "--seconds") o.seconds = std::atof(v);
        else if (a == "--clients") o.clients = std::atoi(v);
        else if (a == "--server-threads") o.serverThreads = std::atoi(v);
        else if (a == "--kill-after") o.killAfter = std::atof(v);
        else if (a == "--submit-share") o.submitShare = std::atof(v);
        else if (a == "--processes") o.processes = std::atoi(v);
        else return false;
    }
    return (argc % 2) == 1 && o.players > 0 && o.clients > 0 && o.seconds > 0 && o.seconds <= 600 && o.players <= 100000 &&
           o.processes >= 1 && o.processes <= 32;
}
}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: arcrally-server-load [--engine sqlite|postgresql] [--players N] [--seconds S] "
                             "[--clients C] [--server-threads T] [--kill-after S] [--submit-share F]\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<Lap> laps = TrueLaps();
    std::printf("%zu true laps on the boards' courses and championship totals\n", laps.size());
    std::fflush(stdout);
    if (laps.empty()) return 1;

    std::unique_ptr<arc::test::ScratchPostgres> postgres;
    if (o.engine == "postgresql") postgres = std::make_unique<arc::test::ScratchPostgres>();
    arc::test::ScratchFolder data("arc-load");
    const std::string db = postgres ? postgres->Url() : "sqlite";
    const std::vector<std::string> extra = {"--threads", std::to_string(o.serverThreads), "--verify-queue", "10000"};
    // Several processes over one database, as a deployment runs them; clients spread over them.
    std::vector<std::unique_ptr<arc::test::ServerProcess>> servers;
    std::vector<int> ports;
    for (int p = 0; p < o.processes; ++p) {
        servers.push_back(std::make_unique<arc::test::ServerProcess>(data.Path(), db, 0, extra));
        ports.push_back(servers.back()->Port());
    }
    const int port = ports[0];

    std::vector<Player> players(static_cast<size_t>(o.players));
    {
        httplib::Client c("127.0.0.1", port);
        for (Player& p : players) {
            const auto r = c.Post("/v1/accounts", "{}", "application/json");
            if (!r || r->status != 201) {
                std::fprintf(stderr, "cannot make an account\n");
                return 1;
            }
            const json j = json::parse(r->body);
            p.header = "Device " + j["deviceId"].get<std::string>() + "." + j["secret"].get<std::string>();
        }
    }

    Stats stats;
    std::atomic<bool> stop{false};
    const auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int t = 0; t < o.clients; ++t) {
        clients.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t) * 7919u + 1u);
            httplib::Client c("127.0.0.1", ports[static_cast<size_t>(t) % ports.size()]);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            c.set_read_timeout(30, 0);
            while (!stop) {
                const size_t who = random() % players.size();
                const httplib::Headers auth = {{"Authorization", players[who].header}};
                const bool submit = std::uniform_real_distribution<double>(0, 1)(random) < o.submitShare;
                const Lap& lap = laps[random() % laps.size()];
                const auto t0 = Clock::now();
                const json body = lap.heats.empty()
                                      ? json{{"score", lap.score}, {"turns", lap.turns}, {"flags", lap.flags}, {"replay", lap.replay}}
                                      : json{{"score", lap.score}, {"heats", lap.heats}};
                httplib::Result r = submit ? c.Post(("/v1/boards/" + lap.board + "/scores").c_str(), auth, body.dump(), "application/json")
                                           : c.Get(("/v1/boards/" + lap.board + "?count=10&around=2").c_str(), auth);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                const int status = r ? r->status : 0;
                // A championship total is its own kind: eight heats to drive.
                stats.Add(submit ? (lap.heats.empty() ? "submit" : "total") : "board", ms, status);
                if (submit && status == 201) {
                    std::lock_guard<std::mutex> lock(stats.mutex);
                    stats.accepted.push_back({who, lap.board, lap.score});
                    (lap.heats.empty() ? stats.verifyUs : stats.verifyTotalUs)
                        .push_back(std::atof(r->get_header_value("X-Verify-Microseconds").c_str()));
                }
                if (!r) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    double killedAt = -1;
    while (std::chrono::duration<double>(Clock::now() - start).count() < o.seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        if (o.killAfter > 0 && killedAt < 0 && now >= o.killAfter) {
            killedAt = now;
            servers[0]->Kill();
            servers[0] = std::make_unique<arc::test::ServerProcess>(data.Path(), db, port, extra);
            std::printf("killed the server (SIGKILL) at %.1f s and started it again in %.2f s\n", now,
                        std::chrono::duration<double>(Clock::now() - start).count() - now);
        }
    }
    stop = true;
    for (auto& t : clients) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    size_t total = 0;
    for (auto& [kind, v] : stats.latencyMs) total += v.size();
    std::printf("\nengine %s, %d players, %d clients, %d server processes of %d threads, %.1f s\n", o.engine.c_str(),
                o.players, o.clients, o.processes, o.serverThreads, elapsed);
    std::printf("%-8s %9s %9s %9s %9s   statuses\n", "kind", "requests", "req/s", "p50 ms", "p99 ms");
    for (auto& [kind, v] : stats.latencyMs) {
        std::string codes;
        for (auto& [code, n] : stats.statuses[kind]) codes += " " + std::to_string(code) + ":" + std::to_string(n);
        std::printf("%-8s %9zu %9.1f %9.2f %9.2f  %s\n", kind.c_str(), v.size(), static_cast<double>(v.size()) / elapsed,
                    Percentile(v, 0.5), Percentile(v, 0.99), codes.c_str());
    }
    std::printf("all      %9zu %9.1f\n", total, static_cast<double>(total) / elapsed);
    std::printf("verification per accepted score: mean %.1f ms, p50 %.1f ms, p99 %.1f ms (%zu scores)\n",
                stats.verifyUs.empty() ? 0.0
                                       : std::accumulate(stats.verifyUs.begin(), stats.verifyUs.end(), 0.0) /
                                             static_cast<double>(stats.verifyUs.size()) / 1000.0,
                Percentile(stats.verifyUs, 0.5) / 1000.0, Percentile(stats.verifyUs, 0.99) / 1000.0,
                stats.verifyUs.size());
    if (!stats.verifyTotalUs.empty())
        std::printf("verification per accepted championship total: p50 %.1f ms, p99 %.1f ms (%zu totals)\n",
                    Percentile(stats.verifyTotalUs, 0.5) / 1000.0, Percentile(stats.verifyTotalUs, 0.99) / 1000.0,
                    stats.verifyTotalUs.size());

    // Every accepted score is on its board: the player's entry is at least that good.
    std::map<std::pair<size_t, std::string>, int64_t> best;
    for (const Accepted& a : stats.accepted) {
        auto [it, fresh] = best.try_emplace({a.player, a.board}, a.score);
        if (!fresh) it->second = std::min(it->second, a.score);
    }
    httplib::Client c("127.0.0.1", port);
    size_t lost = 0;
    for (const auto& [key, score] : best) {
        const auto r = c.Get(("/v1/boards/" + key.second).c_str(), {{"Authorization", players[key.first].header}});
        const json j = r ? json::parse(r->body, nullptr, false) : json();
        if (!j.is_object() || !j["player"].is_object() || j["player"]["score"].get<int64_t>() != score) ++lost;
    }
    std::printf("accepted scores checked after the run: %zu (player, board) bests, %zu lost%s\n", best.size(), lost,
                killedAt >= 0 ? " (across the kill)" : "");
    return lost == 0 ? 0 : 1;
}
