#pragma once
// The HTTP interface of arcrally-server: JSON in and out, every error a status with
// {"error": "why"}. Every route but account creation, pairing-code claims and the health check
// needs the device credential ("Authorization: Device <deviceId>.<secret>"), and reads or
// writes only the signed-in account's own data (leaderboards are read by everyone).
//
//   GET  /v1/health                                  {"ok":true,"engine":...,"schema":N}
//   POST /v1/accounts                                a new account: {accountId, deviceId, secret, name}
//   GET  /v1/me                                      {accountId, name}
//   PUT  /v1/me/name         {"name"}                200, 400 (rules), 409 (taken or too alike)
//   POST /v1/me/sign-out                             this device's credential stops working
//   POST /v1/pairing-codes                           {code, expiresInSeconds}: shown on this device
//   POST /v1/pairing-codes/claim  {"code"}           a second device joins: {accountId, deviceId, secret, name}
//   GET  /v1/saves/NAME                              {exists, version, playedMs, description, modifiedMs, bytes}
//   PUT  /v1/saves/NAME      {version, playedMs, description, bytes}
//                                                    200 {version}; 409 when the stored version is not
//                                                    `version`; 413 too large; 422 not a save file
//   GET  /v1/achievements                            {unlocked:[ids]}
//   POST /v1/achievements/ID {"percent"}             200 {unlocked}
//   POST /v1/boards/ID/scores {score, turns, flags, replay, gameVersion}
//                                                    201 {best, entry}; 422 refused (why); 409 another
//                                                    game version than the server's; 503 busy
//        a championship board: {score, heats: [replay texts], gameVersion}, the heats each
//        event's best qualifying heat and its final (ScoreVerifier)
//   GET  /v1/boards/ID?start=&count=&around=         {board, kind, course, championship, total, entries,
//                                                    player, around}; a championship's player
//                                                    entry lists its heats {event, heat, ms, turns}
//   GET  /v1/boards/ID/best-replay                   the best entry's replay (text/plain); of a
//                                                    championship, its heats (a JSON list of texts)
//   OPTIONS /v1/...                                  the browser's preflight: 204 for an allowed
//                                                    origin (ApiLimits::allowedOrigins), else 403
#include <cstdint>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace arc::server {

class ServerStore;
class ScoreVerifier;

struct ApiLimits {
    double requestsPerMinute = 120;     // per account or address
    double accountsPerHour = 20;        // new accounts per address
    double pairingClaimsPerHour = 30;   // guesses at pairing codes per address
    int64_t pairingCodeSeconds = 600;
    // Pages of other origins that may call the JSON routes from a browser ("https://game.example",
    // matched exactly; CORS with a preflight). None by default: only non-browser clients.
    std::vector<std::string> allowedOrigins;
};

class ServerApi {
public:
    ServerApi(ServerStore& store, ScoreVerifier& verifier, ApiLimits limits);
    ~ServerApi();
    void Install(httplib::Server& server);

private:
    struct Impl;
    Impl* impl;
};

}  // namespace arc::server
