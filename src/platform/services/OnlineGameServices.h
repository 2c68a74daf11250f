#pragma once
// The game services of arcrally-server: a device account, cloud saved games, achievements and
// replay-verified leaderboards, over HTTP (HttpTransport: libcurl on a thread of its own on the
// desktop, the page's fetch in the browser). Replies reach the game on the game thread in
// PumpReplies, as with every other implementation.
//
// The account. The first sign-in on a device makes an account (an id and a random secret);
// the credential is kept with the device's preferences, in "online-account.json" of the config
// folder, never in a log line. Later sign-ins use it and need no network. SignOut stops using the account on this
// device until the next SignIn, which returns to the same account. A second device joins an
// account with the short code RequestPairingCode shows on the first (ClaimPairingCode).
//
// Offline. Without a server the game plays exactly as it does without game services: saved
// games fail (the local save stays the player's), while achievement reports and scores go into
// a queue kept in the config folder ("online-queue.json") and reply success; the queue is sent,
// oldest first, once the server answers again (tried every `retrySeconds` of real time). A score
// the server refuses after it was queued is dropped.
//
// Saved games are one version on the server: an open reads it (bytes included) and the
// commit names that version, so a commit after another device's is refused (a failure, as
// the save handler expects) instead of overwriting it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/services/GameServices.h"

namespace arc {

class HttpTransport;
struct HttpResponse;

class OnlineGameServices : public GameServices {
public:
    struct Options {
        std::string serverUrl;        // "http://127.0.0.1:8086"
        std::string folder;           // of the account and queue files; empty: the config folder
        double retrySeconds = 15.0;   // between attempts while the server does not answer
        long timeoutSeconds = 10;
    };
    using AccountCallback = std::function<void(bool success, const std::string& textOrReason)>;

    static constexpr const char* ACCOUNT_FILE = "online-account.json";
    static constexpr const char* QUEUE_FILE = "online-queue.json";

    explicit OnlineGameServices(Options options);
    ~OnlineGameServices() override;

    void SignIn(SignInCallback done) override;
    void SignInSilently(SignInCallback done) override;
    void SignOut() override;
    bool IsSignedIn() const override { return signedIn; }
    std::string PlayerId() const override { return signedIn ? accountId : ""; }
    std::string PlayerName() const override { return signedIn ? name : ""; }

    void OpenSavedGame(const std::string& savedGame, SavedGameDataSource source, SavedGameConflictPolicy policy,
                       SavedGameCallback done) override;
    void ReadSavedGame(const SavedGameMetadata& opened, SavedGameDataCallback done) override;
    void CommitSavedGame(const SavedGameMetadata& opened, const SavedGameUpdate& update, std::vector<uint8_t> bytes,
                         SavedGameCallback done) override;

    void ReportAchievementProgress(const std::string& achievementId, double percent, ReportCallback done) override;
    std::set<std::string> UnlockedAchievements() const override { return unlocked; }

    // Without a replay the server takes no score: this one always fails.
    void ReportScore(int64_t score, const std::string& boardId, ReportCallback done) override;
    void ReportScoreWithReplay(int64_t score, const std::string& boardId, const ScoreProof& proof,
                               ReportCallback done) override;
    void LoadScores(const LeaderboardQuery& query, ScoresCallback done) override;

    // --- the account (this implementation only) ---
    // A new display name; the reason on refusal (rules, taken, offline).
    void SetDisplayName(const std::string& newName, AccountCallback done);
    // A code for a second device, valid for ten minutes ("ABCD-EFGH").
    void RequestPairingCode(AccountCallback done);
    // The same, with how long the server keeps the code (seconds from its reply).
    using PairingCallback = std::function<void(bool success, const std::string& codeOrReason, int expiresInSeconds)>;
    void RequestPairingCode(PairingCallback done);
    // Joins the account whose code this is; this device's own account is left.
    void ClaimPairingCode(const std::string& code, AccountCallback done);

    // Runs the replies that arrived, then sends the queue when it is due.
    void PumpReplies() override;
    size_t QueuedReports() const { return queue.size(); }
    // The last request reached the server.
    bool ServerAnswers() const { return online; }

private:
    struct Queued {
        std::string path;
        std::string body;
    };
    struct OpenSave {
        std::string name;
        int64_t version = 0;
        std::vector<uint8_t> bytes;
    };
    using Handler = std::function<void(const HttpResponse&)>;

    // Sends a request; `handle` runs on the game thread with the reply.
    void Call(const std::string& method, const std::string& path, const std::string& body, Handler handle,
              bool signedRequest = true);
    void EnsureAccount(SignInCallback done);
    void AdoptCredential(const std::string& json);
    void RefreshAccount();
    void Enqueue(const std::string& path, const std::string& body, ReportCallback done);
    void SendQueue();
    void LoadAccount();
    void SaveAccount() const;
    void LoadQueue();
    void SaveQueue() const;
    void Trace(const std::string& line) const;

    Options options;
    std::unique_ptr<HttpTransport> transport;
    std::shared_ptr<bool> alive;  // completions after the service is gone do nothing

    std::mutex arrivedMutex;
    std::vector<std::function<void()>> arrived;

    bool signedIn = false;
    bool signedOut = false;  // the player signed out on this device (kept)
    bool online = false;
    std::string accountId;
    std::string credential;  // "<deviceId>.<secret>"
    std::string name;
    std::set<std::string> unlocked;
    std::map<uint64_t, OpenSave> openSaves;
    uint64_t nextHandle = 1;

    std::vector<Queued> queue;
    bool queueInFlight = false;
    std::chrono::steady_clock::time_point nextQueueAttempt{};
};

}  // namespace arc
