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
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipHeatProofs.h"
#include "championship/ChampionshipRaceDirector.h"
#include "championship/ChampionshipHeatReplay.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/services/FakeGameServices.h"
#include "platform/services/OnlineGameServices.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"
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

LeaderboardScores Scores(Device& d, int count = 10, const std::string& board = PALM_ISLAND_5_BOARD) {
    std::optional<LeaderboardScores> r;
    LeaderboardQuery q;
    q.boardId = board;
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
    return Lap{UtilHelper::RaceTimeToLeaderboardValue(out.lapTime), ScoreProof{text, out.turns, out.flags, {}}};
}

// A championship driven in the game: the committed proof heats of championship `id` (each
// event's first qualifying heat and its final, tests/championship/replays) driven one after
// another on one championship in progress through the real championship race, the final
// started as the hub starts it, until the final result screen reports the total (to the race's
// stand-in services, signed in) with the heats the game kept. Driven once per run.
struct ChampionshipRun {
    int64_t score = 0;
    ScoreProof proof;
    std::string board;
};
const ChampionshipRun& DrivenChampionship() {
    static const ChampionshipRun run = [] {
        TrueLap("palm-island-5-challenge-1.replay");  // sets the race up
        ChampionshipRun r;
        HeadlessRace race;
        race.Services()->SetSignedIn(true);
        ChampionshipHandler& handler = ChampionshipHandler::Instance();
        const auto championship = handler.GetChampionshipDataFromId("1");
        EXPECT_EQ(handler.GetCurrentStatus().GetCurrentChampionshipId(), "1") << "a new save starts championship 1";
        for (const ChampionshipCourseData& course : championship->GetCourses())
            for (const bool final : {false, true}) {
                if (final) handler.GetCurrentStatus().StartFinalHeat();
                const std::string file = course.id + (final ? "-final" : "-qual") + ".replay";
                const RaceReplay replay = RaceReplay::Load(std::string(ARC_SOURCE_DIR) + "/tests/championship/replays/" + file);
                std::string error;
                EXPECT_TRUE(ChampionshipHeatReplay::LoadHeat(race, error)) << error;
                ReplayPlayback playback(replay);
                while (ChampionshipRaceDirector* director = ChampionshipRaceDirector::Instance()) {
                    if (director->HasRegisteredResult() || director->FixedStepCount() > 20000) break;
                    const bool goOn = playback.ApplyDueInputs(*director);
                    race.Simulate();
                    if (!goOn) break;
                }
                const ChampionshipRaceDirector* director = ChampionshipRaceDirector::Instance();
                EXPECT_TRUE(director && director->GetHeatEnding() == ChampionshipRaceDirector::HeatEnding::Finished) << file;
            }
        // The others' final times are counted up, then the result screen reports.
        for (int frame = 0; frame < 3000 && race.Services()->scoreReports.empty(); ++frame) race.Simulate();
        EXPECT_EQ(handler.GetCurrentStatus().GetState(), ChampionshipStatus::ChampionshipState::ChampionshipFinished);
        EXPECT_EQ(race.Services()->scoreReports.size(), 1u);
        if (race.Services()->scoreReports.empty()) return r;
        r.board = race.Services()->scoreReports[0].first;
        r.score = race.Services()->scoreReports[0].second;
        r.proof = race.Services()->lastProof;
        EXPECT_EQ(r.board, championship->GetLeaderboardId());
        EXPECT_EQ(r.score, UtilHelper::RaceTimeToLeaderboardValue(
                               ChampionshipEvent::GetTotalEventsTime(handler.GetCurrentStatus().GetEvents())));
        return r;
    }();
    return run;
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
        {"edited turns", slow.score, ScoreProof{slow.proof.replay, slow.proof.turns - 1, slow.proof.flags, {}}},
        {"a replay of another course", elsewhere.score, elsewhere.proof},
        {"a truncated replay", slow.score, ScoreProof{slow.proof.replay.substr(0, slow.proof.replay.size() / 2), slow.proof.turns, slow.proof.flags, {}}},
        {"a doctored replay", slow.score, ScoreProof{doctored, slow.proof.turns, slow.proof.flags, {}}},
        {"no replay", slow.score, ScoreProof{"", slow.proof.turns, slow.proof.flags, {}}},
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

TEST_P(OnlineServices, AChampionshipTotalIsRankedOnlyWithTheHeatsItIsMadeOf) {
    const ChampionshipRun& run = DrivenChampionship();
    ASSERT_EQ(run.proof.heats.size(), 8u) << "each of the four events: its best qualifying heat and its final";
    const std::vector<std::string>& heats = run.proof.heats;
    // Heats of the other championship (its event 2 qualifying heat) and of another course.
    std::string otherChampionship = ReadText(std::string(ARC_SOURCE_DIR) + "/tests/championship/replays/kv8-misty-mountains-qual.replay");
    std::string otherCourse = heats[4];  // event 3's qualifying heat named as event 2's
    otherCourse.replace(otherCourse.find("event 3"), 7, "event 2");
    std::string doctored = heats[0];
    doctored.replace(doctored.find(" steer "), 7, " steer -");  // one steering value mirrored
    // Event 1's final a second faster, and the total to match it.
    std::vector<std::string> faster = heats;
    const size_t finish = faster[1].rfind(" finish ");
    const float finalTime = std::stof(faster[1].substr(finish + 8));
    faster[1] = faster[1].substr(0, finish) + " finish " + std::to_string(finalTime - 1.0f) + "\n";
    std::vector<std::pair<float, float>> claimed;
    for (size_t i = 0; i < faster.size(); i += 2)
        claimed.emplace_back(*ChampionshipHeatProofs::RecordedFinish(RaceReplay::Parse(faster[i], "q")),
                             *ChampionshipHeatProofs::RecordedFinish(RaceReplay::Parse(faster[i + 1], "f")));
    const int64_t fasterScore = UtilHelper::RaceTimeToLeaderboardValue(ChampionshipHeatProofs::TotalTime(claimed));
    ASSERT_LT(fasterScore, run.score);
    const auto with = [&](size_t index, const std::string& heat) {
        std::vector<std::string> h = heats;
        h[index] = heat;
        return h;
    };
    struct Forgery {
        const char* what;
        int64_t score;
        std::vector<std::string> heats;
    };
    const Forgery forgeries[] = {
        {"an edited total", run.score - 10, heats},
        {"a heat missing", run.score, std::vector<std::string>(heats.begin(), heats.end() - 1)},
        {"a heat of another championship", run.score, with(2, otherChampionship)},
        {"a heat of another course", run.score, with(2, otherCourse)},
        {"a doctored heat", run.score, with(0, doctored)},
        {"a heat's time edited, the total to match", fasterScore, faster},
        {"a lap's replay for the total", run.score, {}},
    };
    Device cheat(Url());
    SignIn(cheat);
    for (const Forgery& f : forgeries) {
        ScoreProof proof;
        proof.heats = f.heats;
        if (f.heats.empty()) proof.replay = heats[0];
        EXPECT_FALSE(Report(cheat, f.score, proof, run.board)) << f.what;
    }
    EXPECT_FALSE(Scores(cheat, 10, run.board).playerScore.has_value()) << "no forged total reached the board";

    Device alice(Url());
    SignIn(alice);
    EXPECT_TRUE(Report(alice, run.score, run.proof, run.board));
    const LeaderboardScores board = Scores(cheat, 10, run.board);
    ASSERT_TRUE(board.success);
    ASSERT_EQ(board.scores.size(), 1u);
    EXPECT_EQ(board.scores[0].value, run.score);
    EXPECT_EQ(board.scores[0].rank, 1);
    EXPECT_EQ(board.scores[0].displayName, alice->PlayerName());
    const LeaderboardScores own = Scores(alice, 1, run.board);
    ASSERT_TRUE(own.playerScore.has_value());
    EXPECT_EQ(own.playerScore->value, run.score);
    EXPECT_EQ(own.playerScore->rank, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, OnlineServices, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace arc::test
