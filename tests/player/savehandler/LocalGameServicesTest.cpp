// The local stand-in for a remote game service: what it keeps in its folder across runs, and
// when its replies arrive.
#include <gtest/gtest.h>

#include <optional>

#include "SaveTestFixture.h"
#include "platform/services/LocalGameServices.h"

namespace arc::test {
namespace {

using std::chrono::milliseconds;

// Points the process-wide data path into a temporary folder for each test and puts the old path
// back afterwards. The helpers turn the service's delayed replies into plain return values by
// pumping until the callback has run.
class LocalGameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDataPath = Storage::PersistentDataPath();
        Storage::SetPersistentDataPath(folder.path + "/data");
    }
    void TearDown() override { Storage::SetPersistentDataPath(previousDataPath); }

    // A new run of the service on the same folder.
    std::unique_ptr<LocalGameServices> Run(const std::string& profile = "player") {
        // The folder option stays unset, so each run derives the same folder from the data path.
        // That is how a second run finds what the first one stored, and how two profiles come to
        // share one board.
        LocalGameServices::Options options;
        options.profile = profile;
        options.latencyPumps = 2;
        return std::make_unique<LocalGameServices>(options);
    }
    // Pumps until the reply came; the reply.
    template <class T, class Request>
    T Await(LocalGameServices& s, Request request) {
        std::optional<T> got;
        request([&](const T& r) { got = r; });
        // Ten pumps are ample for the latency of 2 set in Run, and the limit keeps a reply that
        // never comes from hanging the test. In that case the check below fails and an empty T is
        // returned.
        for (int i = 0; i < 10 && !got; i++) s.PumpReplies();
        EXPECT_TRUE(got.has_value());
        return got.value_or(T{});
    }
    // Pumps by itself instead of using Await, because the sign-in callback takes two arguments. A
    // refusal and a missing answer both come back as false.
    bool SignIn(LocalGameServices& s, bool silently = false) {
        std::optional<bool> ok;
        auto done = [&](bool success, const std::string&) { ok = success; };
        silently ? s.SignInSilently(done) : s.SignIn(done);
        for (int i = 0; i < 10 && !ok; i++) s.PumpReplies();
        return ok.value_or(false);
    }
    SavedGameResult Open(LocalGameServices& s) {
        return Await<SavedGameResult>(s, [&](auto done) {
            s.OpenSavedGame("gamesave", SavedGameDataSource::ReadCacheOrNetwork, SavedGameConflictPolicy::UseLongestPlaytime, done);
        });
    }
    SavedGameResult Commit(LocalGameServices& s, const SavedGameMetadata& m, std::vector<uint8_t> bytes) {
        return Await<SavedGameResult>(s, [&](auto done) {
            s.CommitSavedGame(m, SavedGameUpdate{milliseconds(119900), "Saved game at noon"}, bytes, done);
        });
    }
    // Naming the callback type here gives the `auto done` lambdas of the tests a concrete
    // ReportCallback, which they can pass on to the service.
    bool Report(LocalGameServices& s, std::function<void(GameServices::ReportCallback)> request) {
        return Await<bool>(s, request);
    }

    TempFolder folder;
    std::string previousDataPath;
};

TEST_F(LocalGameServicesTest, KeepsItsFolderBesideTheDataFolderNeverInIt) {
    EXPECT_EQ(LocalGameServices::DefaultFolder(), folder.path + "/data-cloud");
    EXPECT_EQ(Run()->Folder(), folder.path + "/data-cloud");
    LocalGameServices::Options sameAsData;
    // The data folder itself, written with a trailing slash: the service must still recognise it
    // and fall back to the folder beside it.
    sameAsData.folder = folder.path + "/data/";
    // Drops log output while the unsuitable folder is passed in; the empty sink set afterwards
    // ends this.
    Debug::SetSink([](LogLevel, std::string_view) {});
    EXPECT_EQ(LocalGameServices(sameAsData).Folder(), folder.path + "/data-cloud");
    Debug::SetSink({});
}

TEST_F(LocalGameServicesTest, SavedGameAndItsMetadataOutliveTheRun) {
    // Zero, newline and 255 are bytes that text-mode or line-based storage would cut or alter.
    const std::vector<uint8_t> bytes = {0, 1, 2, '\n', '\n', 255};
    {
        auto services = Run();
        ASSERT_TRUE(SignIn(*services));
        SavedGameResult opened = Open(*services);
        ASSERT_TRUE(opened.Succeeded());
        EXPECT_TRUE(opened.metadata.isOpen);
        EXPECT_EQ(opened.metadata.totalTimePlayed, milliseconds(0)) << "no saved game yet";
        SavedGameResult committed = Commit(*services, opened.metadata, bytes);
        ASSERT_TRUE(committed.Succeeded()) << committed.reason;
        EXPECT_FALSE(committed.metadata.isOpen);
        // `opened.metadata` is the same copy that was accepted a moment ago, with isOpen still
        // true. The refusal therefore has to come from the service's own state, not from the flag
        // the caller passes.
        EXPECT_EQ(Commit(*services, opened.metadata, bytes).status, ServiceStatus::NotOpen) << "a commit closes it";
    }
    auto services = Run();
    // The silent sign-in works because the earlier run signed in interactively and never signed
    // out.
    ASSERT_TRUE(SignIn(*services, true));
    SavedGameResult opened = Open(*services);
    EXPECT_EQ(opened.metadata.totalTimePlayed, milliseconds(119900));
    EXPECT_EQ(opened.metadata.description, "Saved game at noon");
    EXPECT_GT(opened.metadata.lastModifiedMs, 0);
    SavedGameData read = Await<SavedGameData>(*services, [&](auto done) { services->ReadSavedGame(opened.metadata, done); });
    ASSERT_TRUE(read.Succeeded());
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_FALSE(Storage::Exists(folder.path + "/data/gamesave")) << "nothing is written to the data folder";
}

TEST_F(LocalGameServicesTest, RepliesArriveAfterTheLatencyAndNeverDuringTheRequest) {
    auto services = Run();
    bool answered = false;
    services->SignIn([&](bool, const std::string&) { answered = true; });
    EXPECT_FALSE(answered);
    services->PumpReplies();
    // With a latency of 2 the first pump delivers nothing. The signed-in state changes together
    // with the reply, not when the request is made.
    EXPECT_FALSE(answered);
    EXPECT_FALSE(services->IsSignedIn());
    services->PumpReplies();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(services->IsSignedIn());
    EXPECT_EQ(services->PlayerId(), "player");
}

TEST_F(LocalGameServicesTest, SignOutIsRememberedUntilTheNextInteractiveSignIn) {
    auto first = Run();
    ASSERT_TRUE(SignIn(*first));
    first->SignOut();
    EXPECT_FALSE(first->IsSignedIn());
    EXPECT_EQ(first->PlayerId(), "");
    // A request made while signed out is still answered, with a reason, so a caller waiting for
    // the callback does not hang.
    EXPECT_EQ(Open(*first).reason, "Not signed in");

    // A separate run on the same folder, so the sign-out has to be remembered on disk rather than
    // in the object.
    auto second = Run();
    EXPECT_FALSE(SignIn(*second, true)) << "silent sign-in after a sign-out";
    EXPECT_TRUE(SignIn(*second));
    // The interactive sign-in of the second run cleared the remembered sign-out, so signing in
    // silently works again.
    auto third = Run();
    EXPECT_TRUE(SignIn(*third, true));
}

TEST_F(LocalGameServicesTest, AchievementsAndScoresAreKeptPerProfileAndRankedOverAll) {
    auto anna = Run("anna");
    auto bert = Run("bert");
    ASSERT_TRUE(SignIn(*anna));
    ASSERT_TRUE(SignIn(*bert));
    EXPECT_TRUE(Report(*anna, [&](auto done) { anna->ReportAchievementProgress("ACH_10", 100.0, done); }));
    // Progress of 40 is accepted but does not unlock: only ACH_10, reported at 100, appears among
    // the unlocked achievements below.
    EXPECT_TRUE(Report(*anna, [&](auto done) { anna->ReportAchievementProgress("ACH_50", 40.0, done); }));
    EXPECT_TRUE(Report(*anna, [&](auto done) { anna->ReportScore(42000, "BOARD_5", done); }));
    // Lower scores are better, as they are times. The report succeeds all the same, and the 42000
    // already stored stays.
    EXPECT_TRUE(Report(*anna, [&](auto done) { anna->ReportScore(50000, "BOARD_5", done); }));  // not better
    EXPECT_TRUE(Report(*bert, [&](auto done) { bert->ReportScore(41000, "BOARD_5", done); }));

    auto annaAgain = Run("anna");
    ASSERT_TRUE(SignIn(*annaAgain, true));
    EXPECT_EQ(annaAgain->UnlockedAchievements(), std::set<std::string>{"ACH_10"});
    EXPECT_TRUE(bert->UnlockedAchievements().empty());
    LeaderboardQuery query;
    query.boardId = "BOARD_5";
    LeaderboardScores board = Await<LeaderboardScores>(*annaAgain, [&](auto done) { annaAgain->LoadScores(query, done); });
    ASSERT_TRUE(board.success);
    // The query's default settings return a single row, the best one: 41000 from bert. The
    // player's own entry comes separately in playerScore, with its rank of 2 over all profiles,
    // although it is not among the rows.
    ASSERT_EQ(board.scores.size(), 1u);
    EXPECT_EQ(board.scores[0].userId, "bert");
    EXPECT_EQ(board.scores[0].rank, 1);
    ASSERT_TRUE(board.playerScore.has_value());
    EXPECT_EQ(board.playerScore->value, 42000);
    EXPECT_EQ(board.playerScore->rank, 2);
    EXPECT_EQ(board.playerScore->formattedValue, "42.00");
}

TEST_F(LocalGameServicesTest, NothingIsReportedWhileSignedOut) {
    auto services = Run();
    EXPECT_FALSE(Report(*services, [&](auto done) { services->ReportScore(1000, "BOARD_5", done); }));
    EXPECT_FALSE(Report(*services, [&](auto done) { services->ReportAchievementProgress("ACH_10", 100.0, done); }));
    ASSERT_TRUE(SignIn(*services));
    // Reports refused while signed out are dropped, not kept back: signing in afterwards does not
    // deliver them.
    EXPECT_TRUE(services->UnlockedAchievements().empty());
}

TEST(LocalGameServicesFormat, ScoresShowAsRaceTimes) {
    // Scores are in thousandths of a second and the last digit is cut off, not rounded: 42509
    // shows as 42.50, not 42.51.
    EXPECT_EQ(LocalGameServices::FormatScore(42509), "42.50");
    // 65230 is one minute and 5230 thousandths. Once minutes are shown, the seconds are padded to
    // two digits, giving 1:05.23.
    EXPECT_EQ(LocalGameServices::FormatScore(65230), "1:05.23");
    EXPECT_EQ(LocalGameServices::FormatScore(0), "0.00");
}

}  // namespace
}  // namespace arc::test
