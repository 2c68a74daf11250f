#pragma once
// A game-services double for tests: every reply is the test's choice.
//
//   auto fake = std::make_shared<FakeGameServices>();
//   GameServices::SetInstance(fake);
//   fake->SetSignedIn(true);
//   fake->Answer(FakeGameServices::Request::Open, FakeReply::Failure("network down"));
//   fake->AnswerNext(FakeGameServices::Request::Commit, FakeReply::Success().After(5));
//   ... PumpGameServiceCallbacks() once per simulated frame ...
//
// A request takes the oldest reply queued with AnswerNext, else the standing reply set with
// Answer (Success after one pump unless changed). Replies run in the pumps like every service's.
// A successful reply acts on the fake's own state, at the moment it is delivered: an open
// hands out the metadata of `savedGames` (played time zero when there is none) and opens it, a
// read hands out its bytes, a commit stores bytes and update; a saved-game read or commit given
// metadata that is not open answers NotOpen. Sign-in success signs in. Never: no reply at all.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/GameServices.h"

namespace arc {

struct FakeReply {
    enum class Outcome { Success, Failure, NotOpen, Canceled, Never };
    Outcome outcome = Outcome::Success;
    int pumps = 1;  // delivered in this pump after the request
    std::string reason;

    static FakeReply Success() { return {}; }
    static FakeReply Failure(std::string why = "fake failure") { return {Outcome::Failure, 1, std::move(why)}; }
    // Open: succeeds with metadata that is not open. Read, commit: the NotOpen status.
    static FakeReply NotOpen() { return {Outcome::NotOpen, 1, "not open"}; }
    // Sign-in: fails with GameServices::AUTHENTICATION_CANCELED. Elsewhere like Failure.
    static FakeReply Canceled() { return {Outcome::Canceled, 1, GameServices::AUTHENTICATION_CANCELED}; }
    static FakeReply Never() { return {Outcome::Never, 1, ""}; }
    // The same reply, delivered `n` pumps after the request (slow).
    FakeReply After(int n) const {
        FakeReply r = *this;
        r.pumps = n;
        return r;
    }
};

class FakeGameServices : public GameServices {
public:
    enum class Request { SignIn, Open, Read, Commit, Achievement, Score, LoadScores };
    static constexpr size_t REQUEST_KINDS = 7;

    struct CloudGame {
        std::chrono::milliseconds playedTime{0};
        std::string description;
        std::vector<uint8_t> bytes;
    };

    void Answer(Request request, FakeReply reply) { standing[Index(request)] = std::move(reply); }
    void AnswerNext(Request request, FakeReply reply) { next[Index(request)].push_back(std::move(reply)); }
    // How many requests of the kind were made (answered or not).
    int Calls(Request request) const { return calls[Index(request)]; }
    void SetSignedIn(bool on) { signedIn = on; }

    std::string playerId = "fake-player";
    std::string playerName = "Fake Player";
    std::map<std::string, CloudGame> savedGames;
    // What the last requests passed.
    SavedGameConflictPolicy lastPolicy = SavedGameConflictPolicy::UseMostRecentlySaved;
    SavedGameDataSource lastSource = SavedGameDataSource::ReadNetworkOnly;
    SavedGameUpdate lastUpdate;
    LeaderboardQuery lastQuery;
    std::vector<std::pair<std::string, double>> achievementReports;  // id, percent
    std::vector<std::pair<std::string, int64_t>> scoreReports;      // board, score
    ScoreProof lastProof;  // of the last ReportScoreWithReplay
    // Unlocked by successful reports of 100 percent.
    std::set<std::string> unlocked;
    // What a successful LoadScores answers per board (success and boardId are filled in).
    std::map<std::string, LeaderboardScores> boards;

    void SignIn(SignInCallback done) override;
    void SignInSilently(SignInCallback done) override { SignIn(std::move(done)); }
    void SignOut() override { signedIn = false; }
    bool IsSignedIn() const override { return signedIn; }
    std::string PlayerId() const override { return signedIn ? playerId : std::string(); }
    std::string PlayerName() const override { return signedIn ? playerName : std::string(); }

    void OpenSavedGame(const std::string& name, SavedGameDataSource source, SavedGameConflictPolicy policy,
                       SavedGameCallback done) override;
    void ReadSavedGame(const SavedGameMetadata& opened, SavedGameDataCallback done) override;
    void CommitSavedGame(const SavedGameMetadata& opened, const SavedGameUpdate& update, std::vector<uint8_t> bytes,
                         SavedGameCallback done) override;

    void ReportAchievementProgress(const std::string& achievementId, double percent, ReportCallback done) override;
    std::set<std::string> UnlockedAchievements() const override { return unlocked; }

    void ReportScore(int64_t score, const std::string& boardId, ReportCallback done) override;
    void ReportScoreWithReplay(int64_t score, const std::string& boardId, const ScoreProof& proof,
                               ReportCallback done) override {
        lastProof = proof;
        ReportScore(score, boardId, std::move(done));
    }
    void LoadScores(const LeaderboardQuery& query, ScoresCallback done) override;

private:
    static size_t Index(Request r) { return static_cast<size_t>(r); }
    // Counts the request and takes its reply.
    FakeReply Take(Request request);
    // Queues `deliver(reply)` unless the reply is Never.
    void Post(const FakeReply& reply, std::function<void(const FakeReply&)> deliver);

    bool signedIn = false;
    uint64_t nextHandle = 1;
    std::array<FakeReply, REQUEST_KINDS> standing{};
    std::array<std::deque<FakeReply>, REQUEST_KINDS> next{};
    std::array<int, REQUEST_KINDS> calls{};
};

}  // namespace arc
