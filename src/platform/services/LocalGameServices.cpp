/*
 * Answers sign-in, saved-game, achievement and leaderboard requests from a LocalCloudStore on
 * disk. A request does its folder work at once, then posts a closure holding the outcome to the
 * inherited `replies` queue, so callbacks run only when that queue is pumped. `signedIn` gates the
 * player's data. `openHandles` ties the saved-game calls together: opening adds a handle, reading
 * needs it, a successful commit uses it up and signing out drops them all. A caller therefore
 * signs in, waits for the reply, opens a game, and passes the metadata it received on to read or
 * commit.
 */
#include "platform/services/LocalGameServices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/Log.h"
#include "platform/Storage.h"

namespace arc {

namespace {

constexpr const char* NOT_OPEN = "the saved game is not open";

// Stops at one character, so "/" stays "/", while "/data/x//" becomes "/data/x".
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Uses the system clock, not a steady one, because the value is stored and must still mean
// something in a later run.
int64_t WallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The flag alone is not enough: metadata kept from before a commit still says isOpen, but its
// handle is gone from the set.
bool IsOpenIn(const std::set<uint64_t>& handles, const SavedGameMetadata& m) {
    return m.isOpen && handles.count(m.handle) > 0;
}

SavedGameResult Failed(ServiceStatus status, std::string reason) {
    SavedGameResult r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}

SavedGameData FailedRead(ServiceStatus status, std::string reason) {
    SavedGameData d;
    d.status = status;
    d.reason = std::move(reason);
    return d;
}

struct RankedScore {
    int64_t value;
    std::string userId;
};

}  // namespace

LocalGameServices::LocalGameServices(Options options)
    : store(options.folder.empty() ? DefaultFolder() : options.folder, options.profile), latencyPumps(options.latencyPumps) {
    // Both sides are trimmed because the comparison is by text, and a trailing slash would
    // otherwise make the same folder look different.
    if (WithoutTrailingSlashes(store.Folder()) == WithoutTrailingSlashes(Storage::PersistentDataPath())) {
        // Sharing the save file's folder would let the "cloud" and the local file overwrite each other.
        Debug::LogWarning("GameServices: the cloud folder may not be the persistent data folder; using " + DefaultFolder());
        store = LocalCloudStore(DefaultFolder(), options.profile);
    }
}

// Trimming comes first: "/x/arcrally/" would otherwise give "/x/arcrally/-cloud", inside the save
// file's folder, instead of "/x/arcrally-cloud" beside it.
std::string LocalGameServices::DefaultFolder() { return WithoutTrailingSlashes(Storage::PersistentDataPath()) + "-cloud"; }

// The result is moved into the closure, so the caller gets the state as of the request, whatever
// changes before delivery. With an empty callback nothing is queued.
template <class Result, class Callback>
void LocalGameServices::Reply(Callback done, Result result) {
    if (!done) return;
    replies.Post(latencyPumps, [done = std::move(done), result = std::move(result)]() { done(result); });
}

void LocalGameServices::Trace(const std::string& line) const {
    if (config.debugLog) Debug::Log("GameServices: " + line);
}

// --- sign-in ---

void LocalGameServices::SignIn(SignInCallback done) {
    Trace("sign in " + store.Profile());
    // Read before writing so that the stored display name survives; only the sign-out flag
    // changes.
    StoredProfile profile = store.ReadProfile();
    profile.signedOut = false;
    std::string error;
    if (!store.WriteProfile(profile, &error)) {
        replies.Post(latencyPumps, [done, error]() { if (done) done(false, error); });
        return;
    }
    DeliverSignIn(std::move(done));
}

void LocalGameServices::SignInSilently(SignInCallback done) {
    // Unlike SignIn, this writes nothing, so it cannot lift a remembered sign-out.
    if (store.ReadProfile().signedOut) {
        replies.Post(latencyPumps, [done]() { if (done) done(false, "Sign-in required"); });
        return;
    }
    DeliverSignIn(std::move(done));
}

void LocalGameServices::DeliverSignIn(SignInCallback done) {
    // `signedIn` becomes true only here, at delivery. A request made right after SignIn is still
    // refused as not signed in until the reply has run.
    replies.Post(latencyPumps, [this, done]() {
        // A sign-out made while the answer was on its way wins.
        const bool stillAllowed = !store.ReadProfile().signedOut;
        // A refused answer leaves the flag as it is, since SignOut has already cleared it.
        signedIn = signedIn || stillAllowed;
        if (done) done(stillAllowed, stillAllowed ? "" : "Signed out");
    });
}

void LocalGameServices::SignOut() {
    Trace("sign out " + store.Profile());
    // The flag and handles go before the disk write, so the session ends even when remembering it
    // fails. `nextHandle` is not reset, so metadata from before the sign-out cannot match a handle
    // given out later.
    signedIn = false;
    openHandles.clear();
    StoredProfile profile = store.ReadProfile();
    profile.signedOut = true;
    std::string error;
    if (!store.WriteProfile(profile, &error)) Debug::LogWarning("GameServices: could not remember the sign-out: " + error);
}

// The same string LoadScores puts in an entry's userId, so the two can be compared.
std::string LocalGameServices::PlayerId() const { return signedIn ? store.Profile() : std::string(); }

std::string LocalGameServices::PlayerName() const { return signedIn ? store.ReadProfile().name : std::string(); }

// --- saved games ---

std::string LocalGameServices::SavedGameRefusal() const {
    if (!signedIn) return "Not signed in";
    if (!config.savedGames) return "Saved games are not enabled";
    return "";
}

void LocalGameServices::OpenSavedGame(const std::string& name, SavedGameDataSource, SavedGameConflictPolicy,
                                      SavedGameCallback done) {
    Trace("open saved game " + name);
    std::string refusal = SavedGameRefusal();
    // The name becomes a file name in the profile's folder, so it is checked before the store is
    // touched.
    if (refusal.empty() && !LocalCloudStore::IsValidName(name)) refusal = "bad saved game name \"" + name + "\"";
    std::string damage;
    std::optional<StoredSavedGame> game;
    if (refusal.empty()) game = store.ReadSavedGame(name, &damage);
    // At most one of the two texts is set, because the store is read only without a refusal. A
    // damaged file fails here instead of passing for a new, empty game that a commit would then
    // replace.
    if (!refusal.empty() || !damage.empty()) return Reply(std::move(done), Failed(ServiceStatus::Failure, refusal + damage));
    SavedGameResult result;
    result.status = ServiceStatus::Success;
    result.metadata.name = name;
    // A game that does not exist yet still opens successfully, with its other metadata left at the
    // defaults; no file is made until the commit.
    if (game) {
        result.metadata.totalTimePlayed = game->playedTime;
        result.metadata.description = game->description;
        result.metadata.lastModifiedMs = game->lastModifiedMs;
    }
    result.metadata.isOpen = true;
    // Each open gets its own number, even for a name that is already open, so committing through
    // one leaves the other handle live.
    result.metadata.handle = nextHandle++;
    openHandles.insert(result.metadata.handle);
    Reply(std::move(done), std::move(result));
}

void LocalGameServices::ReadSavedGame(const SavedGameMetadata& opened, SavedGameDataCallback done) {
    Trace("read saved game " + opened.name);
    const std::string refusal = SavedGameRefusal();
    if (!refusal.empty()) return Reply(std::move(done), FailedRead(ServiceStatus::Failure, refusal));
    if (!IsOpenIn(openHandles, opened)) return Reply(std::move(done), FailedRead(ServiceStatus::NotOpen, NOT_OPEN));
    std::string damage;
    // Reads the file as it is now, not as it was at opening, so a commit made in between is seen.
    std::optional<StoredSavedGame> game = store.ReadSavedGame(opened.name, &damage);
    if (!damage.empty()) return Reply(std::move(done), FailedRead(ServiceStatus::Failure, damage));
    SavedGameData data;
    data.status = ServiceStatus::Success;
    // A game opened but never committed has no file; that is a success without bytes.
    if (game) data.bytes = std::move(game->bytes);
    Reply(std::move(done), std::move(data));
}

void LocalGameServices::CommitSavedGame(const SavedGameMetadata& opened, const SavedGameUpdate& update,
                                        std::vector<uint8_t> bytes, SavedGameCallback done) {
    Trace("commit saved game " + opened.name);
    const std::string refusal = SavedGameRefusal();
    if (!refusal.empty()) return Reply(std::move(done), Failed(ServiceStatus::Failure, refusal));
    if (!IsOpenIn(openHandles, opened)) return Reply(std::move(done), Failed(ServiceStatus::NotOpen, NOT_OPEN));
    StoredSavedGame game;
    // A negative played time is stored as 0.
    game.playedTime = std::max(update.playedTime, std::chrono::milliseconds(0));
    game.lastModifiedMs = WallClockMs();
    game.description = update.description;
    game.bytes = std::move(bytes);
    std::string error;
    // Returning before the erase keeps the handle open after a failed write, so the caller can
    // commit again with the same metadata.
    if (!store.WriteSavedGame(opened.name, game, &error)) return Reply(std::move(done), Failed(ServiceStatus::Failure, error));
    openHandles.erase(opened.handle);
    // The handle and isOpen are not filled in, because the commit has closed the game; it must be
    // opened again before the next read or commit.
    SavedGameResult result;
    result.status = ServiceStatus::Success;
    result.metadata.name = opened.name;
    result.metadata.totalTimePlayed = game.playedTime;
    result.metadata.description = game.description;
    result.metadata.lastModifiedMs = game.lastModifiedMs;
    Reply(std::move(done), std::move(result));
}

// --- achievements ---

void LocalGameServices::ReportAchievementProgress(const std::string& achievementId, double percent, ReportCallback done) {
    Trace("achievement " + achievementId + " at " + std::to_string(percent));
    bool ok = signedIn && LocalCloudStore::IsValidName(achievementId);
    // Partial progress is accepted but not stored: 99.9 answers true and leaves no trace. An id
    // that is already unlocked also answers true, without rewriting the file.
    if (ok && percent >= 100.0) {
        std::set<std::string> ids = store.ReadAchievements();
        if (ids.insert(achievementId).second) ok = store.WriteAchievements(ids);
    }
    Reply(std::move(done), ok);
}

std::set<std::string> LocalGameServices::UnlockedAchievements() const {
    return signedIn ? store.ReadAchievements() : std::set<std::string>();
}

// --- leaderboards ---

void LocalGameServices::ReportScore(int64_t score, const std::string& boardId, ReportCallback done) {
    Trace("score " + std::to_string(score) + " to " + boardId);
    bool ok = signedIn && LocalCloudStore::IsValidName(boardId) && score >= 0;
    if (ok) {
        std::map<std::string, int64_t> best = store.ReadScores();
        auto it = best.find(boardId);
        // Lower is better: with 65230 stored, 64000 replaces it, while 65230 or 70000 changes
        // nothing and still answers true.
        if (it == best.end() || score < it->second) {
            best[boardId] = score;
            ok = store.WriteScores(best);
        }
    }
    Reply(std::move(done), ok);
}

void LocalGameServices::LoadScores(const LeaderboardQuery& query, ScoresCallback done) {
    Trace("load scores of " + query.boardId);
    LeaderboardScores result;
    result.boardId = query.boardId;
    result.success = signedIn && LocalCloudStore::IsValidName(query.boardId);
    if (!result.success) return Reply(std::move(done), std::move(result));
    std::vector<RankedScore> board;
    for (const std::string& profile : store.Profiles()) {
        const std::map<std::string, int64_t> best = store.ReadScores(profile);
        // Profiles without a score on this board are left out, so they take up no rank.
        if (auto it = best.find(query.boardId); it != best.end()) board.push_back(RankedScore{it->second, profile});
    }
    // The user id breaks ties, which keeps the order, and so the page contents, the same from one
    // load to the next.
    std::sort(board.begin(), board.end(), [](const RankedScore& a, const RankedScore& b) {
        return a.value != b.value ? a.value < b.value : a.userId < b.userId;
    });
    int64_t rank = 0;
    for (size_t i = 0; i < board.size(); i++) {
        // Equal values keep the rank of the first of them and the next value skips ahead: 100,
        // 100, 200 rank 1, 1, 3.
        if (i == 0 || board[i].value != board[i - 1].value) rank = static_cast<int64_t>(i) + 1;
        LeaderboardScore entry{board[i].value, rank, board[i].userId, FormatScore(board[i].value)};
        const int64_t position = static_cast<int64_t>(i) + 1;
        // The page is cut by position, not by shared rank: startRank 2 with count 2 gives the
        // second and third entries even if the second ranks 1. The cast makes the sum 64-bit.
        if (position >= query.startRank && position < static_cast<int64_t>(query.startRank) + query.count) result.scores.push_back(entry);
        // Set outside the page test, so the player's own score is returned even when it is not on
        // the requested page.
        if (entry.userId == store.Profile()) result.playerScore = entry;
    }
    Reply(std::move(done), std::move(result));
}

// Cuts to hundredths without rounding: 65239 gives 6523 hundredths, so 1 minute, 65 % 60 = 5
// seconds and 23, shown as "1:05.23". 59999 shows "59.99", not a full minute.
std::string LocalGameServices::FormatScore(int64_t milliseconds) {
    const int64_t hundredths = milliseconds / 10;
    const int64_t minutes = hundredths / 6000;
    const int64_t seconds = hundredths / 100 % 60;
    char text[48];
    if (minutes == 0) std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(seconds), static_cast<long long>(hundredths % 100));
    else std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(minutes), static_cast<long long>(seconds), static_cast<long long>(hundredths % 100));
    return text;
}

}  // namespace arc
