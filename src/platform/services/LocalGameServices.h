#pragma once
// The game services of a machine without a remote service: a stand-in that keeps the player's
// "cloud" saved games, achievements and leaderboard scores in a folder of its own (see
// LocalCloudStore for the layout), so that every flow of the game runs here end to end.
//
// The folder is never the save file's folder: by default it is "arcrally-cloud" beside the
// persistent data folder (~/.local/share/arcrally-cloud next to ~/.local/share/arcrally), taken
// when the service is made. Each player profile has a sub-folder; the default profile is
// "player".
//
// Sign-in: nobody is signed in when the service is made. SignIn always succeeds for the local
// profile and remembers it in the profile; SignInSilently succeeds unless the profile signed
// out (in this run or an earlier one); SignOut takes effect at once and is remembered.
//
// Every reply is delivered after `latencyPumps` pumps (a few frames, as a network would take).
// The work itself (reading and writing the folder) is done when the request is made.
// Leaderboards are global over all profiles in the folder; lower scores rank first, equal
// scores share a rank. A saved game has one version only, so the conflict policy never has
// anything to choose.
#include <cstdint>
#include <set>
#include <string>

#include "platform/services/GameServices.h"
#include "platform/services/LocalCloudStore.h"

namespace arc {

class LocalGameServices : public GameServices {
public:
    struct Options {
        std::string folder;  // empty: DefaultFolder() at the time the service is made
        std::string profile = "player";
        int latencyPumps = 3;
    };

    LocalGameServices() : LocalGameServices(Options()) {}
    explicit LocalGameServices(Options options);

    // "arcrally-cloud" beside the persistent data folder.
    static std::string DefaultFolder();
    const std::string& Folder() const { return store.Folder(); }

    void SignIn(SignInCallback done) override;
    void SignInSilently(SignInCallback done) override;
    void SignOut() override;
    bool IsSignedIn() const override { return signedIn; }
    std::string PlayerId() const override;
    std::string PlayerName() const override;

    void OpenSavedGame(const std::string& name, SavedGameDataSource source, SavedGameConflictPolicy policy,
                       SavedGameCallback done) override;
    void ReadSavedGame(const SavedGameMetadata& opened, SavedGameDataCallback done) override;
    void CommitSavedGame(const SavedGameMetadata& opened, const SavedGameUpdate& update, std::vector<uint8_t> bytes,
                         SavedGameCallback done) override;

    void ReportAchievementProgress(const std::string& achievementId, double percent, ReportCallback done) override;
    std::set<std::string> UnlockedAchievements() const override;

    void ReportScore(int64_t score, const std::string& boardId, ReportCallback done) override;
    void LoadScores(const LeaderboardQuery& query, ScoresCallback done) override;

    // The text a score shows: "42.50" under a minute, "1:05.23" from one minute on.
    static std::string FormatScore(int64_t milliseconds);

private:
    template <class Result, class Callback>
    void Reply(Callback done, Result result);
    // Why a saved-game request cannot be served, or empty.
    std::string SavedGameRefusal() const;
    void DeliverSignIn(SignInCallback done);
    void Trace(const std::string& line) const;

    LocalCloudStore store;
    int latencyPumps;
    bool signedIn = false;
    std::set<uint64_t> openHandles;
    uint64_t nextHandle = 1;
};

}  // namespace arc
