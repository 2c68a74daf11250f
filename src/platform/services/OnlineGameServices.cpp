#include "platform/services/OnlineGameServices.h"

#include <nlohmann/json.hpp>

#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/services/HttpTransport.h"
#include "platform/services/LocalGameServices.h"

namespace arc {

namespace {
using nlohmann::json;

json ParseReply(const HttpResponse& r) {
    json j = json::parse(r.body, nullptr, false);
    return j.is_object() ? j : json::object();
}

// Why a request failed, for the debug log and the callers that show it.
std::string Reason(const HttpResponse& r) {
    if (r.status == 0) return "the server does not answer (" + r.error + ")";
    const json j = ParseReply(r);
    const auto it = j.find("error");
    return it != j.end() && it->is_string() ? it->get<std::string>() : "status " + std::to_string(r.status);
}

bool Ok(const HttpResponse& r) { return r.status >= 200 && r.status < 300; }
// Worth sending again later: the server was not reached, or asked to wait.
bool Transient(const HttpResponse& r) { return r.status == 0 || r.status == 429 || r.status == 503 || r.status >= 500; }

std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

std::vector<uint8_t> Unbase64(const std::string& text) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t n = 0;
    int bits = 0;
    for (const char c : text) {
        const size_t v = digits.find(c);
        if (v == std::string::npos) break;
        n = (n << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((n >> bits) & 255));
        }
    }
    return out;
}

std::string Escape(const std::string& part) {
    std::string out;
    for (const char c : part) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_') {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        }
    }
    return out;
}

LeaderboardScore ScoreFrom(const json& e) {
    LeaderboardScore s;
    s.value = e.value("score", int64_t{0});
    s.rank = e.value("rank", int64_t{0});
    s.userId = e.value("accountId", std::string());
    s.displayName = e.value("name", std::string());
    s.formattedValue = LocalGameServices::FormatScore(s.value);
    return s;
}
}  // namespace

OnlineGameServices::OnlineGameServices(Options o) : options(std::move(o)) {
    if (options.folder.empty()) options.folder = Storage::ConfigPath();
    transport = MakeHttpTransport(options.serverUrl, options.timeoutSeconds);
    LoadAccount();
    LoadQueue();
}

OnlineGameServices::~OnlineGameServices() {
    // No completion runs after this (the desktop's worker thread is joined).
    transport.reset();
}

void OnlineGameServices::Trace(const std::string& line) const {
    if (config.debugLog) Debug::Log("GameServices (online): " + line);
}

void OnlineGameServices::Call(const std::string& method, const std::string& path, const std::string& body,
                              Handler handle, bool signedRequest) {
    HttpRequest request{method, path, body, signedRequest && !credential.empty() ? "Device " + credential : ""};
    transport->Send(std::move(request), [this, handle = std::move(handle)](const HttpResponse& response) {
        std::lock_guard<std::mutex> lock(arrivedMutex);
        arrived.push_back([this, handle, response] {
            online = response.status != 0;
            if (handle) handle(response);
        });
    });
}

void OnlineGameServices::PumpReplies() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(arrivedMutex);
        due.swap(arrived);
    }
    for (auto& reply : due) reply();
    replies.Pump();
    if (signedIn && !queue.empty() && !queueInFlight && std::chrono::steady_clock::now() >= nextQueueAttempt) SendQueue();
}

// --- sign-in ---

void OnlineGameServices::SignIn(SignInCallback done) {
    signedOut = false;
    SaveAccount();
    EnsureAccount(std::move(done));
}

void OnlineGameServices::SignInSilently(SignInCallback done) {
    if (signedOut) {
        replies.Post(1, [done] { done(false, "signed out on this device"); });
        return;
    }
    EnsureAccount(std::move(done));
}

void OnlineGameServices::EnsureAccount(SignInCallback done) {
    if (!credential.empty() && !accountId.empty()) {
        // The device has its account: signing in needs no network.
        signedIn = true;
        Trace("signed in");
        replies.Post(1, [done] { done(true, ""); });
        RefreshAccount();
        return;
    }
    Trace("making a device account");
    Call("POST", "/v1/accounts", "{}", [this, done](const HttpResponse& r) {
        if (!Ok(r)) {
            Trace("no account: " + Reason(r));
            done(false, Reason(r));
            return;
        }
        AdoptCredential(r.body);
        signedIn = !credential.empty();
        done(signedIn, signedIn ? "" : "the server's reply has no account");
    }, false);
}

void OnlineGameServices::AdoptCredential(const std::string& body) {
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("deviceId") || !j.contains("secret") || !j.contains("accountId")) return;
    accountId = j.value("accountId", std::string());
    credential = j.value("deviceId", std::string()) + "." + j.value("secret", std::string());
    name = j.value("name", std::string());
    SaveAccount();
}

void OnlineGameServices::LoadAccount() {
    const auto text = Storage::ReadAll(options.folder + "/" + ACCOUNT_FILE);
    const json j = text ? json::parse(*text, nullptr, false) : json();
    if (!j.is_object()) return;
    accountId = j.value("accountId", std::string());
    credential = j.value("device", std::string());
    name = j.value("name", std::string());
    signedOut = j.value("signedOut", false);
}

void OnlineGameServices::SaveAccount() const {
    const json j{{"accountId", accountId}, {"device", credential}, {"name", name}, {"signedOut", signedOut}};
    std::string error;
    Storage::MakeFolders(options.folder);
    if (!Storage::WriteAtomically(options.folder + "/" + ACCOUNT_FILE, j.dump(), &error))
        Debug::LogWarning("GameServices (online): cannot keep the account: " + error);
}

void OnlineGameServices::RefreshAccount() {
    Call("GET", "/v1/me", "", [this](const HttpResponse& r) {
        if (!Ok(r)) return;
        const json j = ParseReply(r);
        name = j.value("name", name);
        SaveAccount();
    });
    Call("GET", "/v1/achievements", "", [this](const HttpResponse& r) {
        if (!Ok(r)) return;
        const json j = ParseReply(r);
        if (const auto it = j.find("unlocked"); it != j.end() && it->is_array())
            for (const auto& id : *it)
                if (id.is_string()) unlocked.insert(id.get<std::string>());
    });
}

void OnlineGameServices::SignOut() {
    signedIn = false;
    openSaves.clear();
    signedOut = true;
    SaveAccount();
    Trace("signed out");
}

void OnlineGameServices::SetDisplayName(const std::string& newName, AccountCallback done) {
    if (!signedIn) {
        replies.Post(1, [done] { done(false, "not signed in"); });
        return;
    }
    Call("PUT", "/v1/me/name", json{{"name", newName}}.dump(), [this, done](const HttpResponse& r) {
        if (!Ok(r)) return done(false, Reason(r));
        name = ParseReply(r).value("name", name);
        SaveAccount();
        done(true, name);
    });
}

void OnlineGameServices::RequestPairingCode(AccountCallback done) {
    RequestPairingCode([done](bool ok, const std::string& codeOrReason, int) { done(ok, codeOrReason); });
}

void OnlineGameServices::RequestPairingCode(PairingCallback done) {
    if (!signedIn) {
        replies.Post(1, [done] { done(false, "not signed in", 0); });
        return;
    }
    Call("POST", "/v1/pairing-codes", "{}", [done](const HttpResponse& r) {
        if (!Ok(r)) return done(false, Reason(r), 0);
        const json j = ParseReply(r);
        done(true, j.value("code", std::string()), j.value("expiresInSeconds", 0));
    });
}

void OnlineGameServices::ClaimPairingCode(const std::string& code, AccountCallback done) {
    Call("POST", "/v1/pairing-codes/claim", json{{"code", code}}.dump(), [this, done](const HttpResponse& r) {
        if (!Ok(r)) return done(false, Reason(r));
        AdoptCredential(r.body);
        unlocked.clear();
        openSaves.clear();
        signedIn = true;
        signedOut = false;
        SaveAccount();
        RefreshAccount();
        done(true, accountId);
    }, false);
}

// --- saved games ---

void OnlineGameServices::OpenSavedGame(const std::string& savedGame, SavedGameDataSource, SavedGameConflictPolicy,
                                       SavedGameCallback done) {
    Trace("open saved game " + savedGame);
    if (!signedIn) {
        replies.Post(1, [done] { done(SavedGameResult{ServiceStatus::Failure, "not signed in", {}}); });
        return;
    }
    Call("GET", "/v1/saves/" + Escape(savedGame), "", [this, savedGame, done](const HttpResponse& r) {
        if (!Ok(r)) return done(SavedGameResult{ServiceStatus::Failure, Reason(r), {}});
        const json j = ParseReply(r);
        OpenSave open{savedGame, j.value("version", int64_t{0}), Unbase64(j.value("bytes", std::string()))};
        SavedGameMetadata m;
        m.name = savedGame;
        m.totalTimePlayed = std::chrono::milliseconds(j.value("playedMs", int64_t{0}));
        m.description = j.value("description", std::string());
        m.lastModifiedMs = j.value("modifiedMs", int64_t{0});
        m.isOpen = true;
        m.handle = nextHandle++;
        openSaves[m.handle] = std::move(open);
        done(SavedGameResult{ServiceStatus::Success, "", m});
    });
}

void OnlineGameServices::ReadSavedGame(const SavedGameMetadata& opened, SavedGameDataCallback done) {
    const auto it = openSaves.find(opened.handle);
    if (!opened.isOpen || it == openSaves.end()) {
        replies.Post(1, [done] { done(SavedGameData{ServiceStatus::NotOpen, "the saved game is not open", {}}); });
        return;
    }
    // The open read the bytes already.
    SavedGameData data{ServiceStatus::Success, "", it->second.bytes};
    replies.Post(1, [done, data] { done(data); });
}

void OnlineGameServices::CommitSavedGame(const SavedGameMetadata& opened, const SavedGameUpdate& update,
                                         std::vector<uint8_t> bytes, SavedGameCallback done) {
    const auto it = openSaves.find(opened.handle);
    if (!opened.isOpen || it == openSaves.end()) {
        replies.Post(1, [done] { done(SavedGameResult{ServiceStatus::NotOpen, "the saved game is not open", {}}); });
        return;
    }
    const OpenSave open = it->second;
    openSaves.erase(it);
    const json body{{"version", open.version},
                    {"playedMs", update.playedTime.count()},
                    {"description", update.description},
                    {"bytes", Base64(bytes)}};
    Call("PUT", "/v1/saves/" + Escape(open.name), body.dump(), [open, update, done](const HttpResponse& r) {
        SavedGameMetadata m;
        m.name = open.name;
        if (!Ok(r)) return done(SavedGameResult{ServiceStatus::Failure, Reason(r), m});
        const json j = ParseReply(r);
        m.totalTimePlayed = update.playedTime;
        m.description = update.description;
        m.lastModifiedMs = j.value("modifiedMs", int64_t{0});
        done(SavedGameResult{ServiceStatus::Success, "", m});
    });
}

// --- achievements and scores: queued while the server does not answer ---

void OnlineGameServices::ReportAchievementProgress(const std::string& achievementId, double percent, ReportCallback done) {
    if (!signedIn) {
        replies.Post(1, [done] { done(false); });
        return;
    }
    if (percent >= 100) unlocked.insert(achievementId);
    Enqueue("/v1/achievements/" + Escape(achievementId), json{{"percent", percent}}.dump(), std::move(done));
}

void OnlineGameServices::ReportScore(int64_t, const std::string& boardId, ReportCallback done) {
    Trace("a score for " + boardId + " without its replay is not sent");
    replies.Post(1, [done] { done(false); });
}

void OnlineGameServices::ReportScoreWithReplay(int64_t score, const std::string& boardId, const ScoreProof& proof,
                                               ReportCallback done) {
    if (!signedIn || (proof.replay.empty() && proof.heats.empty())) {
        Trace(signedIn ? "a score for " + boardId + " without its replay is not sent" : "not signed in");
        replies.Post(1, [done] { done(false); });
        return;
    }
    const json body = proof.heats.empty() ? json{{"score", score},
                                                 {"turns", proof.turns},
                                                 {"flags", proof.flags},
                                                 {"replay", proof.replay},
                                                 {"gameVersion", Device::Version()}}
                                          : json{{"score", score}, {"heats", proof.heats}, {"gameVersion", Device::Version()}};
    Enqueue("/v1/boards/" + Escape(boardId) + "/scores", body.dump(), std::move(done));
}

void OnlineGameServices::Enqueue(const std::string& path, const std::string& body, ReportCallback done) {
    // Sent at once when the queue is empty; the reply decides: taken, refused, or kept for later.
    if (!queue.empty() || queueInFlight) {
        queue.push_back({path, body});
        SaveQueue();
        replies.Post(1, [done] { done(true); });
        return;
    }
    queue.push_back({path, body});
    SaveQueue();
    queueInFlight = true;
    Call("POST", path, body, [this, done](const HttpResponse& r) {
        queueInFlight = false;
        if (Transient(r)) {
            Trace("kept for later: " + Reason(r));
            nextQueueAttempt = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                      std::chrono::duration<double>(options.retrySeconds));
            done(true);
            return;
        }
        if (!queue.empty()) queue.erase(queue.begin());
        SaveQueue();
        if (!Ok(r)) Trace("refused: " + Reason(r));
        done(Ok(r));
    });
}

void OnlineGameServices::SendQueue() {
    const Queued first = queue.front();
    queueInFlight = true;
    Call("POST", first.path, first.body, [this](const HttpResponse& r) {
        queueInFlight = false;
        if (Transient(r)) {
            nextQueueAttempt = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                      std::chrono::duration<double>(options.retrySeconds));
            return;
        }
        if (!Ok(r)) Trace("a queued report was refused: " + Reason(r));
        if (!queue.empty()) queue.erase(queue.begin());
        SaveQueue();
        nextQueueAttempt = {};
    });
}

void OnlineGameServices::LoadQueue() {
    const auto text = Storage::ReadAll(options.folder + "/" + QUEUE_FILE);
    if (!text) return;
    const json j = json::parse(*text, nullptr, false);
    if (!j.is_array()) return;
    for (const auto& e : j)
        if (e.is_object() && e.contains("path") && e.contains("body") && e["path"].is_string() && e["body"].is_string())
            queue.push_back({e["path"].get<std::string>(), e["body"].get<std::string>()});
}

void OnlineGameServices::SaveQueue() const {
    json j = json::array();
    for (const Queued& q : queue) j.push_back(json{{"path", q.path}, {"body", q.body}});
    std::string error;
    if (!Storage::WriteAtomically(options.folder + "/" + QUEUE_FILE, j.dump(), &error))
        Debug::LogWarning("GameServices (online): cannot keep the queue: " + error);
}

// --- leaderboards ---

void OnlineGameServices::LoadScores(const LeaderboardQuery& query, ScoresCallback done) {
    if (!signedIn) {
        replies.Post(1, [done, query] {
            LeaderboardScores failed;
            failed.boardId = query.boardId;
            done(failed);
        });
        return;
    }
    const std::string path = "/v1/boards/" + Escape(query.boardId) + "?start=" + std::to_string(std::max(1, query.startRank)) +
                             "&count=" + std::to_string(std::clamp(query.count, 1, 50));
    Call("GET", path, "", [query, done](const HttpResponse& r) {
        LeaderboardScores result;
        result.boardId = query.boardId;
        if (!Ok(r)) return done(result);
        const json j = ParseReply(r);
        result.success = true;
        if (const auto it = j.find("entries"); it != j.end() && it->is_array())
            for (const auto& e : *it)
                if (e.is_object()) result.scores.push_back(ScoreFrom(e));
        if (const auto it = j.find("player"); it != j.end() && it->is_object()) result.playerScore = ScoreFrom(*it);
        done(result);
    });
}

}  // namespace arc
