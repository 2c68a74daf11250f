#pragma once
// The game-services client: sign-in, cloud saved games, achievements and leaderboards.
//
//   GameServices& services = GameServices::Instance();
//   if (services.IsSignedIn())
//       services.ReportScore(41230, boardId, [](bool ok) { Debug::Log(...); });
//
// Every result arrives later, on the game thread: a request only queues its reply, and the
// replies are delivered by PumpGameServiceCallbacks(), which the frame loop runs once a frame
// before Update (InstallGameServicePump adds it to an engine). A reply never runs inside the call
// that made the request. Callers that may be gone when a reply comes (screens) must check that
// themselves, e.g. through a handle or a weak pointer captured in the callback.
//
// Instance() is the active implementation: a LocalGameServices (a stand-in for a remote service,
// kept in a folder of its own) unless something else was installed with SetInstance, as tests do
// with a FakeGameServices.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/services/GameServiceTypes.h"
#include "platform/services/ServiceReplyQueue.h"

namespace arc {

class Engine;

struct GameServicesConfig {
    bool savedGames = true;  // without it every saved-game request fails
    bool debugLog = false;   // the client writes its own lines to the debug log
};

class GameServices {
public:
    // The error text of a sign-in that the player cancelled.
    static constexpr const char* AUTHENTICATION_CANCELED = "Authentication canceled";

    using SignInCallback = std::function<void(bool success, const std::string& errorText)>;
    using SavedGameCallback = std::function<void(const SavedGameResult&)>;
    using SavedGameDataCallback = std::function<void(const SavedGameData&)>;
    using ReportCallback = std::function<void(bool success)>;
    using ScoresCallback = std::function<void(const LeaderboardScores&)>;

    virtual ~GameServices() = default;

    // The active implementation; made on first use (a LocalGameServices with default options).
    static GameServices& Instance();
    // Installs an implementation (tests, start-up with a chosen folder). Replies still queued in
    // the one it replaces are dropped. Null: the next Instance() makes the default again.
    static void SetInstance(std::shared_ptr<GameServices> services);
    static void Reset() { SetInstance(nullptr); }
    // The active implementation if one exists, without making one.
    static std::shared_ptr<GameServices> Existing();

    // --- set-up ---
    void Configure(const GameServicesConfig& c) { config = c; }
    void Activate() { active = true; }
    bool IsActive() const { return active; }
    const GameServicesConfig& Config() const { return config; }

    // --- sign-in ---
    // Signs in, asking the player if needed. The callback gets (true, "") on success, (false,
    // AUTHENTICATION_CANCELED) when the player cancelled, (false, reason) on any other failure.
    virtual void SignIn(SignInCallback done) = 0;
    // Signs in only if that needs nothing from the player; otherwise fails.
    virtual void SignInSilently(SignInCallback done) = 0;
    // Takes effect at once; nothing is delivered.
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;
    // The signed-in player's id and display name; empty when nobody is signed in.
    virtual std::string PlayerId() const = 0;
    virtual std::string PlayerName() const = 0;

    // --- saved games ---
    // Opens the saved game `name`, creating an empty one (played time zero) when there is none,
    // and resolving conflicting versions with `policy`. Success hands back open metadata.
    virtual void OpenSavedGame(const std::string& name, SavedGameDataSource source,
                               SavedGameConflictPolicy policy, SavedGameCallback done) = 0;
    // The stored bytes of an open saved game (empty for a new one).
    virtual void ReadSavedGame(const SavedGameMetadata& opened, SavedGameDataCallback done) = 0;
    // Replaces the bytes and the metadata of an open saved game, and closes it.
    virtual void CommitSavedGame(const SavedGameMetadata& opened, const SavedGameUpdate& update,
                                 std::vector<uint8_t> bytes, SavedGameCallback done) = 0;

    // --- achievements ---
    // Progress in percent; 100 unlocks the achievement. The callback gets the success flag.
    virtual void ReportAchievementProgress(const std::string& achievementId, double percent, ReportCallback done) = 0;
    // The ids the signed-in player has unlocked (as far as this client knows at once).
    virtual std::set<std::string> UnlockedAchievements() const = 0;

    // --- leaderboards ---
    // A race time in whole milliseconds; the board keeps the player's best (lowest).
    virtual void ReportScore(int64_t score, const std::string& boardId, ReportCallback done) = 0;
    // The same with the lap's replay, for services that take a score only with its proof; the
    // others ignore the proof.
    virtual void ReportScoreWithReplay(int64_t score, const std::string& boardId, const ScoreProof& proof,
                                       ReportCallback done) {
        (void)proof;
        ReportScore(score, boardId, std::move(done));
    }
    virtual void LoadScores(const LeaderboardQuery& query, ScoresCallback done) = 0;

    // --- the service's own screens ---
    // Run the screen hooks the game installed; without a hook a line is logged.
    void ShowAchievements();
    // An empty id shows all boards.
    void ShowLeaderboards(const std::string& boardId = "");
    void SetAchievementsScreen(std::function<void()> show) { achievementsScreen = std::move(show); }
    void SetLeaderboardsScreen(std::function<void(const std::string& boardId)> show) { leaderboardsScreen = std::move(show); }

    // --- delivery ---
    // Delivers the replies that are due; PumpGameServiceCallbacks() calls it.
    virtual void PumpReplies() { replies.Pump(); }
    size_t PendingReplies() const { return replies.Pending(); }

protected:
    ServiceReplyQueue replies;
    GameServicesConfig config;

private:
    bool active = false;
    std::function<void()> achievementsScreen;
    std::function<void(const std::string&)> leaderboardsScreen;
};

// Delivers the due replies of the active game services (if any exist yet). Once per frame.
void PumpGameServiceCallbacks();
// Makes the engine pump the game services once per frame, before Update.
void InstallGameServicePump(Engine& engine);

}  // namespace arc
