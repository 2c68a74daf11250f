// The game's online client (OnlineGameServices) against the real arcrally-server on loopback,
// on both storage engines: pairing two devices, saves that never overwrite each other blind,
// scores taken only with a replay that drives them, and reports kept while the server is away.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <memory>
#include <thread>

#include "GameSetup.h"
#include "ServerFixture.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/services/FakeGameServices.h"
#include "platform/services/OnlineGameServices.h"
#include "player/save/SaveData.h"
#include "presentation/Language.h"
#include "presentation/UtilHelper.h"
#include "race/RaceHeadless.h"
#include "race/RaceReplay.h"
#include "race/RaceReplayPlayer.h"

namespace arc::test {
namespace {

constexpr const char* PALM_ISLAND_5_BOARD = "CgkIarcRallyEAIQEA";

// One PostgreSQL cluster for the whole run (started on first use, stopped at exit).
ScratchPostgres& Postgres() {
    static ScratchPostgres cluster;
    return cluster;
}

// A device: the game's client with a config folder of its own.
struct Device {
    ScratchFolder folder{"arc-device"};
    std::unique_ptr<OnlineGameServices> services;
    explicit Device(const std::string& url) {
        OnlineGameServices::Options o;
        o.serverUrl = url;
        o.folder = folder.Path();
        o.retrySeconds = 0.2;
        services = std::make_unique<OnlineGameServices>(o);
    }
    OnlineGameServices* operator->() { return services.get(); }
};

// Pumps the devices (as the frame loop does) until `done` or 30 s.
bool PumpUntil(std::initializer_list<Device*> devices, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        for (Device* d : devices) d->services->PumpReplies();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void SignIn(Device& d) {
    bool done = false, ok = false;
    d->SignIn([&](bool success, const std::string&) { done = true, ok = success; });
    ASSERT_TRUE(PumpUntil({&d}, [&] { return done; }));
    ASSERT_TRUE(ok);
}

SavedGameResult Open(Device& d) {
    std::optional<SavedGameResult> r;
    d->OpenSavedGame("gamesave", SavedGameDataSource::ReadCacheOrNetwork, SavedGameConflictPolicy::UseLongestPlaytime,
                     [&](const SavedGameResult& result) { r = result; });
    EXPECT_TRUE(PumpUntil({&d}, [&] { return r.has_value(); }));
    return r.value_or(SavedGameResult{});
}

SavedGameResult Commit(Device& d, const SavedGameMetadata& opened, int playedSeconds, std::vector<uint8_t> bytes) {
    std::optional<SavedGameResult> r;
    d->CommitSavedGame(opened, SavedGameUpdate{std::chrono::seconds(playedSeconds), "Saved game at now"}, std::move(bytes),
                       [&](const SavedGameResult& result) { r = result; });
    EXPECT_TRUE(PumpUntil({&d}, [&] { return r.has_value(); }));
    return r.value_or(SavedGameResult{});
}

std::vector<uint8_t> SaveBytes(int diamonds) {
    SaveData data;
    data.diamondsCount = diamonds;
    std::ostringstream out;
    data.Save(out);
    const std::string s = out.str();
    return {s.begin(), s.end()};
}

bool Report(Device& d, int64_t score, const ScoreProof& proof, const std::string& board = PALM_ISLAND_5_BOARD) {
    std::optional<bool> r;
    d->ReportScoreWithReplay(score, board, proof, [&](bool ok) { r = ok; });
    EXPECT_TRUE(PumpUntil({&d}, [&] { return r.has_value(); }));
    return r.value_or(false);
}

LeaderboardScores Scores(Device& d, int count = 10) {
    std::optional<LeaderboardScores> r;
    LeaderboardQuery q;
    q.boardId = PALM_ISLAND_5_BOARD;
    q.count = count;
    d->LoadScores(q, [&](const LeaderboardScores& s) { r = s; });
    EXPECT_TRUE(PumpUntil({&d}, [&] { return r.has_value(); }));
    return r.value_or(LeaderboardScores{});
}

// What a replay truly drives, played here through the same race as on the server.
struct Lap {
    int64_t score = 0;
    ScoreProof proof;
};
Lap TrueLap(const std::string& replayFile) {
    static const bool ready = [] {
        Resources::SetFolders(GameSetup::ResourceFolder(), GameSetup::AssetFolder());
        GameSetup::RegisterComponents();
        Language::Instance().LoadLanguage();
        Debug::SetQuietBelow(LogLevel::Warning);
        return true;
    }();
    (void)ready;
    const std::string text = ReadText(ProofReplay(replayFile));
    HeadlessRace race;
    const ReplayOutcome out = RaceReplayPlayer::Play(race, RaceReplay::Parse(text, replayFile));
    EXPECT_EQ(out.ending, "finished") << replayFile;
    return Lap{UtilHelper::RaceTimeToLeaderboardValue(out.lapTime), ScoreProof{text, out.turns, out.flags}};
}

class OnlineServices : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        db = GetParam() == "sqlite" ? "sqlite" : Postgres().Url();
        server = std::make_unique<ServerProcess>(data.Path(), db);
    }
    std::string Url() const { return server->Url(); }

    ScratchFolder data{"arc-server"};
    std::string db;
    std::unique_ptr<ServerProcess> server;
};

TEST_P(OnlineServices, TwoDevicesShareOneAccountByPairingAndSeeTheSameSave) {
    Device phone(Url()), desktop(Url()), stranger(Url());
    SignIn(phone);
    SignIn(desktop);
    EXPECT_NE(phone->PlayerId(), desktop->PlayerId()) << "each device starts with an account of its own";

    std::optional<std::string> code;
    phone->RequestPairingCode([&](bool ok, const std::string& text) { code = ok ? text : ""; });
    ASSERT_TRUE(PumpUntil({&phone}, [&] { return code.has_value(); }));
    ASSERT_EQ(code->size(), 9u) << *code;

    std::optional<bool> joined;
    desktop->ClaimPairingCode(*code, [&](bool ok, const std::string&) { joined = ok; });
    ASSERT_TRUE(PumpUntil({&desktop}, [&] { return joined.has_value(); }));
    EXPECT_TRUE(*joined);
    EXPECT_EQ(desktop->PlayerId(), phone->PlayerId());

    std::optional<bool> reused;
    stranger->ClaimPairingCode(*code, [&](bool ok, const std::string&) { reused = ok; });
    ASSERT_TRUE(PumpUntil({&stranger}, [&] { return reused.has_value(); }));
    EXPECT_FALSE(*reused) << "a pairing code works once";

    // The phone's progress reaches the desktop, with its play time for the longest-play-time rule.
    const SavedGameResult opened = Open(phone);
    ASSERT_TRUE(opened.Succeeded());
    EXPECT_EQ(opened.metadata.totalTimePlayed.count(), 0) << "no cloud save yet";
    ASSERT_TRUE(Commit(phone, opened.metadata, 120, SaveBytes(42)).Succeeded());
    const SavedGameResult seen = Open(desktop);
    ASSERT_TRUE(seen.Succeeded());
    EXPECT_EQ(seen.metadata.totalTimePlayed, std::chrono::seconds(120));
    std::optional<SavedGameData> data;
    desktop->ReadSavedGame(seen.metadata, [&](const SavedGameData& d) { data = d; });
    ASSERT_TRUE(PumpUntil({&desktop}, [&] { return data.has_value(); }));
    EXPECT_EQ(data->bytes, SaveBytes(42));

    // The credential lives in the device's folder: a restarted game is signed in at once.
    Device again(Url());
    std::filesystem::copy(desktop.folder.Path() + "/online-account.json", again.folder.Path() + "/online-account.json");
    again.services = std::make_unique<OnlineGameServices>(OnlineGameServices::Options{Url(), again.folder.Path(), 0.2, 10});
    SignIn(again);
    EXPECT_EQ(again->PlayerId(), phone->PlayerId());
}

TEST_P(OnlineServices, ASaveCommittedOverAnotherDevicesNewerOneIsRefused) {
    Device phone(Url()), desktop(Url());
    SignIn(phone);
    std::optional<std::string> code;
    phone->RequestPairingCode([&](bool ok, const std::string& text) { code = ok ? text : ""; });
    ASSERT_TRUE(PumpUntil({&phone}, [&] { return code.has_value(); }));
    std::optional<bool> joined;
    desktop->ClaimPairingCode(*code, [&](bool ok, const std::string&) { joined = ok; });
    ASSERT_TRUE(PumpUntil({&desktop}, [&] { return joined.has_value(); }));

    const SavedGameResult onPhone = Open(phone);
    const SavedGameResult onDesktop = Open(desktop);
    ASSERT_TRUE(Commit(desktop, onDesktop.metadata, 300, SaveBytes(7)).Succeeded());
    const SavedGameResult blind = Commit(phone, onPhone.metadata, 200, SaveBytes(1));
    EXPECT_FALSE(blind.Succeeded()) << "the phone read the save before the desktop wrote it";

    // Opened again, the phone sees the longer play time and the desktop's bytes.
    const SavedGameResult fresh = Open(phone);
    EXPECT_EQ(fresh.metadata.totalTimePlayed, std::chrono::seconds(300));
    EXPECT_TRUE(Commit(phone, fresh.metadata, 301, SaveBytes(8)).Succeeded());

    // Bytes the game's save reader does not read are never stored.
    const SavedGameResult next = Open(phone);
    EXPECT_FALSE(Commit(phone, next.metadata, 302, {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}).Succeeded());
    EXPECT_EQ(Open(desktop).metadata.totalTimePlayed, std::chrono::seconds(301));
}

TEST_P(OnlineServices, ForgedScoresAreRefusedAndTrueOnesAreRanked) {
    const Lap fast = TrueLap("palm-island-5-challenge-1.replay");
    const Lap slow = TrueLap("palm-island-5-challenge-5.replay");
    ASSERT_LT(fast.score, slow.score);
    const Lap elsewhere = TrueLap("palm-island-1-challenge-1.replay");

    Device cheat(Url());
    SignIn(cheat);
    std::string doctored = slow.proof.replay;
    const size_t steer = doctored.find(" steer ");
    doctored.replace(steer, 7, " steer -");  // one steering value mirrored
    struct Forgery {
        const char* what;
        int64_t score;
        ScoreProof proof;
    };
    const Forgery forgeries[] = {
        {"an edited time", slow.score - 1000, slow.proof},
        {"edited turns", slow.score, ScoreProof{slow.proof.replay, slow.proof.turns - 1, slow.proof.flags}},
        {"a replay of another course", elsewhere.score, elsewhere.proof},
        {"a truncated replay", slow.score, ScoreProof{slow.proof.replay.substr(0, slow.proof.replay.size() / 2), slow.proof.turns, slow.proof.flags}},
        {"a doctored replay", slow.score, ScoreProof{doctored, slow.proof.turns, slow.proof.flags}},
        {"no replay", slow.score, ScoreProof{"", slow.proof.turns, slow.proof.flags}},
    };
    for (const Forgery& f : forgeries) EXPECT_FALSE(Report(cheat, f.score, f.proof)) << f.what;
    EXPECT_FALSE(Scores(cheat).playerScore.has_value()) << "no forged score reached the board";
    EXPECT_EQ(cheat->QueuedReports(), 0u) << "refused scores are not kept for later";

    Device alice(Url()), bob(Url());
    SignIn(alice);
    SignIn(bob);
    std::optional<bool> named;
    bob->SetDisplayName("Bob Åkesson", [&](bool ok, const std::string&) { named = ok; });
    ASSERT_TRUE(PumpUntil({&bob}, [&] { return named.has_value(); }));
    ASSERT_TRUE(*named);
    EXPECT_TRUE(Report(alice, slow.score, slow.proof));
    EXPECT_TRUE(Report(bob, fast.score, fast.proof));

    const LeaderboardScores board = Scores(alice);
    ASSERT_TRUE(board.success);
    ASSERT_GE(board.scores.size(), 2u);
    EXPECT_EQ(board.scores[0].value, fast.score);
    EXPECT_EQ(board.scores[0].displayName, "Bob Åkesson");
    EXPECT_EQ(board.scores[0].rank, 1);
    ASSERT_TRUE(board.playerScore.has_value());
    EXPECT_EQ(board.playerScore->value, slow.score);
    EXPECT_EQ(board.playerScore->rank, 2);
}

TEST_P(OnlineServices, ALapDrivenInTheGameIsTakenWithTheReplayItsRaceRecorded) {
    TrueLap("palm-island-5-challenge-3.replay");  // sets the race up
    // The game's own road: the race director records the lap, the result screen reports the
    // score with that recording (here into the race's stand-in services, signed in).
    ScoreProof sent;
    int64_t score = 0;
    {
        HeadlessRace race;
        race.Services()->SetSignedIn(true);
        const std::string text = ReadText(ProofReplay("palm-island-5-challenge-3.replay"));
        ASSERT_EQ(RaceReplayPlayer::Play(race, RaceReplay::Parse(text, "challenge-3")).ending, "finished");
        ASSERT_EQ(race.Services()->scoreReports.size(), 1u);
        score = race.Services()->scoreReports[0].second;
        sent = race.Services()->lastProof;
    }
    ASSERT_FALSE(sent.replay.empty());
    Device phone(Url());
    SignIn(phone);
    EXPECT_TRUE(Report(phone, score, sent));
    const LeaderboardScores board = Scores(phone);
    ASSERT_TRUE(board.playerScore.has_value());
    EXPECT_EQ(board.playerScore->value, score);
}

TEST_P(OnlineServices, ReportsMadeWhileTheServerIsAwayAreSentWhenItAnswersAgain) {
    Device phone(Url());
    SignIn(phone);
    const int port = server->Port();
    server->Stop();

    const Lap lap = TrueLap("palm-island-5-challenge-2.replay");
    std::optional<bool> achievement;
    phone->ReportAchievementProgress("CgkIarcRallyEAIQAQ", 100.0, [&](bool ok) { achievement = ok; });
    ASSERT_TRUE(PumpUntil({&phone}, [&] { return achievement.has_value(); }));
    EXPECT_TRUE(*achievement) << "kept for later counts as reported";
    EXPECT_TRUE(Report(phone, lap.score, lap.proof));
    EXPECT_EQ(phone->QueuedReports(), 2u);
    EXPECT_FALSE(Open(phone).Succeeded()) << "no cloud save without the server; the local one stays";

    server = std::make_unique<ServerProcess>(data.Path(), db, port);
    ASSERT_TRUE(PumpUntil({&phone}, [&] { return phone->QueuedReports() == 0; }));
    const LeaderboardScores board = Scores(phone);
    ASSERT_TRUE(board.playerScore.has_value());
    EXPECT_EQ(board.playerScore->value, lap.score);
}

INSTANTIATE_TEST_SUITE_P(Engines, OnlineServices, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace arc::test
