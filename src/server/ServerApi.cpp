#include "server/ServerApi.h"

#include <httplib.h>

#include <chrono>
#include <iostream>
#include <set>
#include <nlohmann/json.hpp>

#include "courses/GameServiceIds.h"
#include "platform/Device.h"
#include "player/save/SaveData.h"
#include "server/Credentials.h"
#include "server/DisplayName.h"
#include "server/RateLimiter.h"
#include "server/RequestParsers.h"
#include "server/ScoreVerifier.h"
#include "server/ServerStore.h"

namespace arc::server {

namespace {
using nlohmann::json;
using httplib::Request;
using httplib::Response;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Reply(Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}
void Fail(Response& res, int status, const std::string& reason) { Reply(res, status, json{{"error", reason}}); }

// A page of an allowed origin may call the JSON routes from a browser: its preflight gets the
// methods and the two headers the game sends, and every reply names that origin back. Other
// origins get no CORS headers (the browser then keeps the reply from the page), and their
// preflight a 403. The credential is a header the page sets, never a cookie: no credentials mode.
void InstallCors(httplib::Server& server, const std::vector<std::string>& allowed) {
    if (allowed.empty()) return;
    const auto allowedOrigin = [origins = std::set<std::string>(allowed.begin(), allowed.end())](const Request& req) {
        return req.has_header("Origin") && origins.count(req.get_header_value("Origin")) > 0;
    };
    server.set_pre_routing_handler([allowedOrigin](const Request& req, Response& res) {
        if (req.method != "OPTIONS" || !req.has_header("Origin")) return httplib::Server::HandlerResponse::Unhandled;
        if (!allowedOrigin(req) || req.path.rfind("/v1/", 0) != 0) {
            Fail(res, 403, "this origin may not call the server");
            return httplib::Server::HandlerResponse::Handled;
        }
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT");
        res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_post_routing_handler([allowedOrigin](const Request& req, Response& res) {
        res.set_header("Vary", "Origin");
        if (allowedOrigin(req)) res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
    });
}

json EntryJson(const BoardEntry& e) {
    return json{{"rank", e.rank}, {"accountId", e.accountId}, {"name", e.name},
                {"score", e.score}, {"turns", e.turns},         {"flags", e.flags}};
}

// The save reader the game uses; empty when the bytes are a save file it reads whole.
std::string SaveReaderRefusal(const std::string& bytes) {
    SaveData data;
    const SaveLoadReport report =
        data.Load(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return report.error;
}
}  // namespace

struct ServerApi::Impl {
    ServerStore& store;
    ScoreVerifier& verifier;
    ApiLimits limits;
    RateLimiter requests;
    RateLimiter accounts;
    RateLimiter pairingClaims;
    std::set<std::string> achievementIds;

    Impl(ServerStore& store, ScoreVerifier& verifier, ApiLimits limits)
        : store(store),
          verifier(verifier),
          limits(limits),
          requests(limits.requestsPerMinute, std::max(10.0, limits.requestsPerMinute / 2)),
          accounts(limits.accountsPerHour / 60.0, std::max(2.0, limits.accountsPerHour / 4)),
          pairingClaims(limits.pairingClaimsPerHour / 60.0, std::max(3.0, limits.pairingClaimsPerHour / 4)) {
        for (const auto& setting : GameServiceIds::Settings())
            if (std::string(setting.name).rfind("achievement_", 0) == 0)
                achievementIds.insert(GameServiceIds::Instance().*setting.value);
    }

    // The signed-in account of a request, or nothing (and the 401 or 429 answered).
    std::optional<Account> SignedIn(const Request& req, Response& res) {
        const auto credential = ParseDeviceAuthorization(req.get_header_value("Authorization"));
        if (!credential) {
            Fail(res, 401, "sign in with the device credential: Authorization: Device <deviceId>.<secret>");
            return std::nullopt;
        }
        if (!requests.Allow("device:" + credential->deviceId)) {
            res.set_header("Retry-After", "10");
            Fail(res, 429, "too many requests; wait a little");
            return std::nullopt;
        }
        const auto device = store.DeviceAccount(credential->deviceId);
        if (!device || !SameSecret(device->second, Sha256Hex(credential->secret))) {
            Fail(res, 401, "this device is not signed in (unknown device or wrong secret)");
            return std::nullopt;
        }
        return device->first;
    }

    bool AllowAddress(RateLimiter& limiter, const Request& req, Response& res) {
        if (limiter.Allow("addr:" + req.remote_addr)) return true;
        res.set_header("Retry-After", "60");
        Fail(res, 429, "too many requests from this address; wait a little");
        return false;
    }

    std::optional<json> Body(const Request& req, Response& res) {
        auto parsed = ParseBody(req.body);
        if (auto* reason = std::get_if<std::string>(&parsed)) {
            Fail(res, 400, *reason);
            return std::nullopt;
        }
        return std::get<json>(std::move(parsed));
    }

    // A new device credential for the account, answered as JSON.
    void IssueDevice(Response& res, const Account& account, bool newAccount) {
        const std::string deviceId = RandomHex(16);
        const std::string secret = RandomHex(32);
        store.AddDevice(account.accountId, deviceId, Sha256Hex(secret), NowMs());
        Reply(res, newAccount ? 201 : 200,
              json{{"accountId", account.accountId}, {"deviceId", deviceId}, {"secret", secret}, {"name", account.name}});
    }

    void CreateAccount(const Request& req, Response& res) {
        if (!AllowAddress(accounts, req, res)) return;
        for (int attempt = 0; attempt < 5; ++attempt) {
            Account account{RandomHex(16), ""};
            account.name = DefaultDisplayName(account.accountId);
            const std::string deviceId = RandomHex(16);
            const std::string secret = RandomHex(32);
            if (!store.CreateAccount(account, NameKey(account.name), deviceId, Sha256Hex(secret), NowMs())) continue;
            Reply(res, 201,
                  json{{"accountId", account.accountId}, {"deviceId", deviceId}, {"secret", secret}, {"name", account.name}});
            return;
        }
        Fail(res, 503, "no free account name; try again");
    }

    void Me(const Request& req, Response& res) {
        if (const auto me = SignedIn(req, res)) Reply(res, 200, json{{"accountId", me->accountId}, {"name", me->name}});
    }

    void SetName(const Request& req, Response& res) {
        const auto me = SignedIn(req, res);
        if (!me) return;
        const auto body = Body(req, res);
        if (!body) return;
        const auto it = body->find("name");
        if (it == body->end() || !it->is_string()) return Fail(res, 400, "\"name\" must be a text");
        const std::string name = it->get<std::string>();
        if (const std::string why = CheckDisplayName(name); !why.empty()) return Fail(res, 400, why);
        if (!store.SetName(me->accountId, name, NameKey(name)))
            return Fail(res, 409, "another player has that name, or one too like it");
        Reply(res, 200, json{{"accountId", me->accountId}, {"name", name}});
    }

    void SignOut(const Request& req, Response& res) {
        if (!SignedIn(req, res)) return;
        store.RemoveDevice(ParseDeviceAuthorization(req.get_header_value("Authorization"))->deviceId);
        Reply(res, 200, json{{"signedOut", true}});
    }

    void NewPairingCode(const Request& req, Response& res) {
        const auto me = SignedIn(req, res);
        if (!me) return;
        const std::string code = arc::server::NewPairingCode();
        store.PutPairingCode(Sha256Hex(code), me->accountId, NowMs() + limits.pairingCodeSeconds * 1000);
        Reply(res, 201, json{{"code", code.substr(0, 4) + "-" + code.substr(4)},
                             {"expiresInSeconds", limits.pairingCodeSeconds}});
    }

    void ClaimPairingCode(const Request& req, Response& res) {
        if (!AllowAddress(pairingClaims, req, res)) return;
        const auto body = Body(req, res);
        if (!body) return;
        const auto it = body->find("code");
        const std::string code = it != body->end() && it->is_string() ? NormalizePairingCode(it->get<std::string>()) : "";
        if (code.empty()) return Fail(res, 400, "\"code\" must be the 8 characters shown on the other device");
        const auto accountId = store.TakePairingCode(Sha256Hex(code), NowMs());
        if (!accountId) return Fail(res, 404, "that code is unknown, used or expired; show a new one");
        const auto owner = store.AccountById(*accountId);
        if (!owner) return Fail(res, 404, "that code is unknown, used or expired; show a new one");
        IssueDevice(res, *owner, false);
    }

    std::optional<std::string> PathId(const Request& req, Response& res, const char* what) {
        const std::string id = req.matches[1];
        if (IsPlainId(id)) return id;
        Fail(res, 400, std::string("a ") + what + " is 1 to 64 letters, digits, '_' or '-'");
        return std::nullopt;
    }

    void ReadSave(const Request& req, Response& res) {
        const auto me = SignedIn(req, res);
        const auto name = me ? PathId(req, res, "saved game's name") : std::nullopt;
        if (!name) return;
        const auto save = store.ReadSave(me->accountId, *name);
        if (!save) return Reply(res, 200, json{{"exists", false}, {"version", 0}, {"playedMs", 0}});
        Reply(res, 200, json{{"exists", true},
                             {"version", save->version},
                             {"playedMs", save->playedMs},
                             {"description", save->description},
                             {"modifiedMs", save->modifiedMs},
                             {"bytes", save->bytesBase64}});
    }

    void WriteSave(const Request& req, Response& res) {
        const auto me = SignedIn(req, res);
        const auto name = me ? PathId(req, res, "saved game's name") : std::nullopt;
        const auto body = name ? Body(req, res) : std::nullopt;
        if (!body) return;
        if (const auto it = body->find("bytes"); it != body->end() && it->is_string() &&
                                                 it->get_ref<const std::string&>().size() > (MAX_SAVE_BYTES + 2) / 3 * 4)
            return Fail(res, 413, "a saved game holds at most 64 KiB");
        auto parsed = ParseSaveCommit(*body);
        if (auto* reason = std::get_if<std::string>(&parsed)) return Fail(res, 400, *reason);
        const SaveCommit& commit = std::get<SaveCommit>(parsed);
        if (const std::string why = SaveReaderRefusal(commit.bytes); !why.empty())
            return Fail(res, 422, "the bytes are not a save file the game reads: " + why);
        StoredSave save{0, commit.playedMs, commit.description, NowMs(), Base64Encode(commit.bytes)};
        const auto version = store.WriteSave(me->accountId, *name, commit.expectedVersion, save);
        if (!version) {
            const auto current = store.ReadSave(me->accountId, *name);
            return Reply(res, 409, json{{"error", "the saved game changed since it was read; read it again"},
                                        {"version", current ? current->version : 0},
                                        {"playedMs", current ? current->playedMs : 0}});
        }
        Reply(res, 200, json{{"version", *version}, {"playedMs", save.playedMs}, {"modifiedMs", save.modifiedMs}});
    }

    void Achievements(const Request& req, Response& res) {
        if (const auto me = SignedIn(req, res)) Reply(res, 200, json{{"unlocked", store.Achievements(me->accountId)}});
    }

    void ReportAchievement(const Request& req, Response& res) {
        const auto me = SignedIn(req, res);
        const auto id = me ? PathId(req, res, "achievement id") : std::nullopt;
        const auto body = id ? Body(req, res) : std::nullopt;
        if (!body) return;
        if (!achievementIds.count(*id)) return Fail(res, 404, "no such achievement");
        const auto it = body->find("percent");
        if (it == body->end() || !it->is_number() || it->get<double>() < 0 || it->get<double>() > 100)
            return Fail(res, 400, "\"percent\" must be a number from 0 to 100");
        const bool unlocked = it->get<double>() >= 100;
        if (unlocked) store.UnlockAchievement(me->accountId, *id, NowMs());
        Reply(res, 200, json{{"unlocked", unlocked}});
    }

    const Board* FindBoard(const Request& req, Response& res) {
        const auto id = PathId(req, res, "board id");
        if (!id) return nullptr;
        const Board* board = verifier.FindBoard(*id);
        if (!board) Fail(res, 404, "no such leaderboard");
        return board;
    }

    void SubmitScore(const Request& req, Response& res) {
        const auto me = SignedIn(req, res);
        const Board* board = me ? FindBoard(req, res) : nullptr;
        const auto body = board ? Body(req, res) : std::nullopt;
        if (!body) return;
        auto parsed = ParseScore(*body);
        if (auto* reason = std::get_if<std::string>(&parsed)) return Fail(res, 400, *reason);
        const ScoreFields& s = std::get<ScoreFields>(parsed);
        // The race and the catalogue the server drives are its own build's.
        if (!s.gameVersion.empty() && s.gameVersion != Device::Version())
            return Fail(res, 409, std::string("this server verifies laps of game version ") + Device::Version());
        const Verdict verdict = verifier.Verify(*board, ScoreClaim{board->id, s.score, s.turns, s.flags, s.replay, s.heats});
        res.set_header("X-Verify-Microseconds", std::to_string(static_cast<int64_t>(verdict.microseconds)));
        if (verdict.result == Verdict::Result::Busy) {
            res.set_header("Retry-After", "5");
            return Fail(res, 503, verdict.reason);
        }
        if (verdict.result == Verdict::Result::Refused) return Fail(res, 422, "score refused: " + verdict.reason);
        // A championship entry keeps its heats (a JSON list of replay texts) where a lap keeps its replay.
        const bool championship = board->kind == Board::Kind::Championship;
        const VerifiedScore verified{board->id, me->accountId, s.score, championship ? verdict.turns : s.turns, s.flags,
                                     championship ? json(s.heats).dump() : s.replay, verdict.heats};
        const bool best = store.SubmitScore(verified, NowMs());
        const auto entry = store.EntryOf(board->id, me->accountId);
        Reply(res, 201, json{{"best", best}, {"entry", entry ? EntryJson(*entry) : json()}});
    }

    void ReadBoard(const Request& req, Response& res) {
        // Boards are public, but reading them still needs a device, so that the rate is bounded.
        const auto me = SignedIn(req, res);
        const Board* board = me ? FindBoard(req, res) : nullptr;
        if (!board) return;
        auto parsed = ParseBoardQuery(req.get_param_value("start"), req.get_param_value("count"),
                                      req.get_param_value("around"));
        if (auto* reason = std::get_if<std::string>(&parsed)) return Fail(res, 400, *reason);
        const BoardQuery& q = std::get<BoardQuery>(parsed);
        json entries = json::array();
        for (const BoardEntry& e : store.TopEntries(board->id, q.start, q.count)) entries.push_back(EntryJson(e));
        const auto own = store.EntryOf(board->id, me->accountId);
        json player = own ? EntryJson(*own) : json();
        if (own && board->kind == Board::Kind::Championship) {
            // The player's own heats: where the total was won and lost.
            json heats = json::array();
            for (const VerifiedHeat& h : store.EntryHeats(board->id, me->accountId))
                heats.push_back(json{{"event", h.eventNumber}, {"heat", h.heat}, {"ms", h.heatMs}, {"turns", h.turns}});
            player["heats"] = heats;
        }
        json around = json::array();
        if (q.around > 0)
            for (const BoardEntry& e : store.EntriesAround(board->id, me->accountId, q.around)) around.push_back(EntryJson(e));
        Reply(res, 200, json{{"board", board->id},
                             {"kind", board->kind == Board::Kind::Course ? "course" : "championship"},
                             {"course", board->course},
                             {"championship", board->championship},
                             {"total", store.EntryCount(board->id)},
                             {"entries", entries},
                             {"player", player},
                             {"around", around}});
    }

    void BestReplay(const Request& req, Response& res) {
        const auto me = SignedIn(req, res);
        const Board* board = me ? FindBoard(req, res) : nullptr;
        if (!board) return;
        const auto replay = store.BestReplay(board->id);
        if (!replay) return Fail(res, 404, "the board has no entries yet");
        // A championship's best: its heats, as the list of replay texts it was proved by.
        res.set_content(*replay, board->kind == Board::Kind::Championship ? "application/json" : "text/plain; charset=utf-8");
    }
};

ServerApi::ServerApi(ServerStore& store, ScoreVerifier& verifier, ApiLimits limits)
    : impl(new Impl(store, verifier, limits)) {}
ServerApi::~ServerApi() { delete impl; }

void ServerApi::Install(httplib::Server& server) {
    Impl& i = *impl;
    InstallCors(server, i.limits.allowedOrigins);
    // A store failure (database gone) is a 503 with a reason, never a crash or a silent 500.
    server.set_exception_handler([](const Request&, Response& res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::cerr << "arcrally-server: request failed: " << what << "\n";
        Fail(res, 503, "the server cannot reach its storage; try again later");
    });
    // Whatever httplib answers itself (no such route, a body over the limit) is JSON too.
    server.set_error_handler([](const Request&, Response& res) {
        if (!res.body.empty()) return;
        Fail(res, res.status, res.status == 404 ? "no such route" : res.status == 413 ? "the request is too large" : "bad request");
    });
    server.Get("/v1/health", [&i](const Request&, Response& res) {
        Reply(res, 200, json{{"ok", true}, {"engine", i.store.EngineName()}});
    });
    server.Post("/v1/accounts", [&i](const Request& q, Response& r) { i.CreateAccount(q, r); });
    server.Get("/v1/me", [&i](const Request& q, Response& r) { i.Me(q, r); });
    server.Put("/v1/me/name", [&i](const Request& q, Response& r) { i.SetName(q, r); });
    server.Post("/v1/me/sign-out", [&i](const Request& q, Response& r) { i.SignOut(q, r); });
    server.Post("/v1/pairing-codes", [&i](const Request& q, Response& r) { i.NewPairingCode(q, r); });
    server.Post("/v1/pairing-codes/claim", [&i](const Request& q, Response& r) { i.ClaimPairingCode(q, r); });
    server.Get("/v1/saves/([^/]*)", [&i](const Request& q, Response& r) { i.ReadSave(q, r); });
    server.Put("/v1/saves/([^/]*)", [&i](const Request& q, Response& r) { i.WriteSave(q, r); });
    server.Get("/v1/achievements", [&i](const Request& q, Response& r) { i.Achievements(q, r); });
    server.Post("/v1/achievements/([^/]*)", [&i](const Request& q, Response& r) { i.ReportAchievement(q, r); });
    server.Post("/v1/boards/([^/]*)/scores", [&i](const Request& q, Response& r) { i.SubmitScore(q, r); });
    server.Get("/v1/boards/([^/]*)/best-replay", [&i](const Request& q, Response& r) { i.BestReplay(q, r); });
    server.Get("/v1/boards/([^/]*)", [&i](const Request& q, Response& r) { i.ReadBoard(q, r); });
}

}  // namespace arc::server
