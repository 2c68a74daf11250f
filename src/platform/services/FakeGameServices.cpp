/*
 * Acts out a game service from scripted replies and data held in memory. Each request records its
 * arguments where a test may want them, picks its reply at once through Take, and leaves the rest
 * to a lambda given to Post. Changes to the stored state and the caller's callback therefore
 * happen on delivery, not during the request. The lambdas that use stored state hold `this`, so
 * they must not run after the object is gone.
 */
#include "platform/services/FakeGameServices.h"

#include <utility>

namespace arc {

namespace {

using Outcome = FakeReply::Outcome;

bool Succeeds(const FakeReply& r) { return r.outcome == Outcome::Success; }

ServiceStatus StatusOf(const FakeReply& r) {
    if (r.outcome == Outcome::Success) return ServiceStatus::Success;
    // Any outcome besides Success and NotOpen reads as a failure.
    return r.outcome == Outcome::NotOpen ? ServiceStatus::NotOpen : ServiceStatus::Failure;
}

}  // namespace

FakeReply FakeGameServices::Take(Request request) {
    const size_t i = Index(request);
    // Counted before the reply is looked at, so a request that never gets an answer counts too.
    calls[i]++;
    // Queued replies are used up in order, then the standing one repeats: with two queued, the
    // third call gets standing[i].
    if (next[i].empty()) return standing[i];
    FakeReply reply = std::move(next[i].front());
    next[i].pop_front();
    return reply;
}

void FakeGameServices::Post(const FakeReply& reply, std::function<void(const FakeReply&)> deliver) {
    // The request stays unanswered: no callback and no change of state.
    if (reply.outcome == Outcome::Never) return;
    replies.Post(reply.pumps, [reply, deliver = std::move(deliver)]() { deliver(reply); });
}

void FakeGameServices::SignIn(SignInCallback done) {
    Post(Take(Request::SignIn), [this, done](const FakeReply& r) {
        // A failed attempt does not undo an earlier sign-in.
        if (Succeeds(r)) signedIn = true;
        if (done) done(Succeeds(r), Succeeds(r) ? std::string() : r.reason);
    });
}

void FakeGameServices::OpenSavedGame(const std::string& name, SavedGameDataSource source, SavedGameConflictPolicy policy,
                                     SavedGameCallback done) {
    lastSource = source;
    lastPolicy = policy;
    Post(Take(Request::Open), [this, name, done](const FakeReply& r) {
        SavedGameResult result;
        // A not-open answer still succeeds: the service opened nothing, and says so in the metadata.
        result.status = r.outcome == Outcome::NotOpen ? ServiceStatus::Success : StatusOf(r);
        result.reason = Succeeds(r) ? std::string() : r.reason;
        result.metadata.name = name;
        // An unknown name is no error: the metadata just keeps its default time and description,
        // and the game is first stored by a commit.
        if (auto it = savedGames.find(name); it != savedGames.end()) {
            result.metadata.totalTimePlayed = it->second.playedTime;
            result.metadata.description = it->second.description;
        }
        result.metadata.isOpen = Succeeds(r);
        // Handle numbers are spent only on successful opens; otherwise the handle is 0.
        result.metadata.handle = Succeeds(r) ? nextHandle++ : 0;
        if (done) done(result);
    });
}

void FakeGameServices::ReadSavedGame(const SavedGameMetadata& opened, SavedGameDataCallback done) {
    Post(Take(Request::Read), [this, opened, done](const FakeReply& r) {
        SavedGameData data;
        // A scripted success still turns into NotOpen when the metadata was not open, while a
        // scripted failure keeps its own status.
        data.status = Succeeds(r) && !opened.isOpen ? ServiceStatus::NotOpen : StatusOf(r);
        if (data.status == ServiceStatus::Success) {
            // Looked up on delivery, so a commit delivered in the meantime is seen. With nothing
            // stored, the read succeeds with no bytes.
            if (auto it = savedGames.find(opened.name); it != savedGames.end()) data.bytes = it->second.bytes;
        } else {
            data.reason = r.reason.empty() ? "not open" : r.reason;
        }
        if (done) done(data);
    });
}

void FakeGameServices::CommitSavedGame(const SavedGameMetadata& opened, const SavedGameUpdate& update,
                                       std::vector<uint8_t> bytes, SavedGameCallback done) {
    // Noted at the call, even if the commit later fails.
    lastUpdate = update;
    Post(Take(Request::Commit), [this, opened, update, bytes = std::move(bytes), done](const FakeReply& r) {
        SavedGameResult result;
        result.status = Succeeds(r) && !opened.isOpen ? ServiceStatus::NotOpen : StatusOf(r);
        result.metadata.name = opened.name;
        if (result.status == ServiceStatus::Success) {
            // Replaces the whole stored game, with no merging and no look at the conflict policy.
            savedGames[opened.name] = CloudGame{update.playedTime, update.description, bytes};
            result.metadata.totalTimePlayed = update.playedTime;
            result.metadata.description = update.description;
        } else {
            result.reason = r.reason.empty() ? "not open" : r.reason;
        }
        if (done) done(result);
    });
}

void FakeGameServices::ReportAchievementProgress(const std::string& achievementId, double percent, ReportCallback done) {
    achievementReports.emplace_back(achievementId, percent);
    Post(Take(Request::Achievement), [this, achievementId, percent, done](const FakeReply& r) {
        // Unlocks on one successful report of 100 or more; partial reports are not added up, so 60
        // and then 60 unlock nothing.
        if (Succeeds(r) && percent >= 100.0) unlocked.insert(achievementId);
        if (done) done(Succeeds(r));
    });
}

// The score is only noted in scoreReports; `boards` stays as it is, so LoadScores will not show
// it.
void FakeGameServices::ReportScore(int64_t score, const std::string& boardId, ReportCallback done) {
    scoreReports.emplace_back(boardId, score);
    Post(Take(Request::Score), [done](const FakeReply& r) {
        if (done) done(Succeeds(r));
    });
}

void FakeGameServices::LoadScores(const LeaderboardQuery& query, ScoresCallback done) {
    lastQuery = query;
    Post(Take(Request::LoadScores), [this, query, done](const FakeReply& r) {
        LeaderboardScores result;
        if (Succeeds(r)) {
            if (auto it = boards.find(query.boardId); it != boards.end()) result = it->second;
        }
        // Set after the copy, so the reply and the query override whatever the stored board says.
        // An unknown board still succeeds, with a default result.
        result.success = Succeeds(r);
        result.boardId = query.boardId;
        if (done) done(result);
    });
}

}  // namespace arc
