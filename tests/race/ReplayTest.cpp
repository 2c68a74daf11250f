// Replays: the file format, recording what the player does, and playing a recording back
// through the real race scene to the same lap; the recorded Palm Island laps still finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "RaceTestCourse.h"
#include "platform/Input.h"
#include "platform/Storage.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "race/RaceRecorder.h"
#include "race/RaceReplay.h"
#include "race/RaceReplayPlayer.h"

namespace arc {
namespace {

using Kind = ReplayEvent::Kind;
using State = RaceDirector::CarState;

TEST(ReplayFormatTest, AReplayReadsBackAsWritten) {
    RaceReplay replay;
    replay.course = "Palm Island 1";
    replay.events = {{12, Kind::Skip, 0},   {130, Kind::Start, 0}, {330, Kind::Green, 0}, {402, Kind::Stop, 0},
                     {440, Kind::Steer, -0.41234567f}, {441, Kind::Go, 0}, {900, Kind::Finish, 23.46f}};
    const RaceReplay back = RaceReplay::Parse(replay.Write(), "x.replay");
    EXPECT_EQ(back.course, "Palm Island 1");
    ASSERT_EQ(back.events.size(), replay.events.size());
    for (size_t i = 0; i < back.events.size(); ++i) {
        EXPECT_EQ(back.events[i].step, replay.events[i].step);
        EXPECT_EQ(back.events[i].kind, replay.events[i].kind);
    }
    EXPECT_EQ(back.events[4].value, -0.41234567f) << "steering values read back exactly";
    EXPECT_NEAR(back.Ending()->value, 23.46f, 1e-5f);

    // The largest values are written whole, not cut to a buffer.
    replay.events = {{1, Kind::Steer, -3.4028235e38f}, {2, Kind::Finish, 3.4028235e38f}};
    const RaceReplay large = RaceReplay::Parse(replay.Write(), "x.replay");
    ASSERT_EQ(large.events.size(), 2u);
    EXPECT_EQ(large.events[0].value, -3.4028235e38f);
    EXPECT_EQ(large.events[1].value, 3.4028235e38f);
}

// Letters become lower case, and separators at either end are dropped. In the second name the run
// " -- " shrinks to one '-', and the blanks around the name leave nothing. An empty name stays
// empty.
TEST(ReplayFormatTest, CourseNamesBecomeFileNames) {
    EXPECT_EQ(RaceReplay::CourseSlug("Palm Island 1"), "palm-island-1");
    EXPECT_EQ(RaceReplay::CourseSlug("  Test -- Course 15 "), "test-course-15") << "runs of other characters are one '-'";
    EXPECT_EQ(RaceReplay::CourseSlug(""), "");
}

TEST(ReplayFormatTest, MalformedLinesAreReportedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"course A\n", "r:1:"},
        {"arc-replay 2\ncourse A\n", "r:1:"},
        {"arc-replay 1\n1 stop\n", "r:2:"},
        {"arc-replay 1\ncourse A\nten stop\n", "r:3:"},
        {"arc-replay 1\ncourse A\n5 stop\n4 go\n", "r:4:"},
        {"arc-replay 1\ncourse A\n5 brake\n", "r:3:"},
        {"arc-replay 1\ncourse A\n5 steer\n", "r:3:"},
        {"arc-replay 1\ncourse A\n5 go 1\n", "r:3:"},
        {"arc-replay 1\n# no course\n", "r:2:"},
        {"arc-replay1e+38\ncourse A\n", "r:1:"},
        {"arc-replay 1x\ncourse A\n", "r:1:"},
        {"arc-replay 99999999999\ncourse A\n", "r:1:"},
        {"arc-replay 1\ncourse A\n5 steer nan\n", "r:3:"},
        {"arc-replay 1\ncourse A\n5 finish 1e39\n", "r:3:"},
    };
    for (const Case& c : cases) {
        try {
            RaceReplay::Parse(c.text, "r");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ReplayError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
}

class ReplayTest : public ::testing::Test {
protected:
    // The recorder is process-wide, so it is stopped here as well, for tests that end early.
    void TearDown() override { RaceRecorder::StopRecording(); }

    // Plays a race by hand (keys and the start button), recording it; returns the recording.
    RaceReplay RecordByHand(const std::string& course, const std::function<void(HeadlessRace&, RaceDirector&)>& drive) {
        std::optional<RaceReplay> recorded;
        // Set before the race is loaded, so the key press that skips the flyover falls within the
        // recording.
        RaceRecorder::RecordInto([&recorded](const RaceReplay& r) { recorded = r; });
        test::RaceWorld world;
        RaceDirector* director = world.Load(course);
        // An EXPECT followed by a return, because GoogleTest's ASSERT macros work only in
        // functions that return void.
        EXPECT_NE(director, nullptr);
        if (!director) return {};
        HeadlessRace& race = *world.race;
        race.Step(30);
        Press(race, Key::Space);  // skips the flyover
        StepUntil(race, [director] { return director->carState == State::AwaitingPlayerStart; });
        race.Step(10);
        director->OnStartStopButtonPressed();
        drive(race, *director);
        // Relies on the order of the CarState enum: Crashed and the states after it count as the
        // end of the race. A new state has to be placed with that in mind.
        StepUntil(race, [director] { return director->carState >= State::Crashed; });
        // The results are copied out now, since the director is gone once the race is destroyed
        // below.
        lap = director->FinishedLap();
        turns = director->turnsPerformed;
        flags = director->flagCounter;
        race.Step();
        // The race is destroyed while the recorder still has its sink, so a recording handed over
        // as late as this still arrives.
        world.race.reset();
        RaceRecorder::StopRecording();
        EXPECT_TRUE(recorded.has_value());
        return recorded.value_or(RaceReplay{});
    }
    // Holds the key for the given number of steps, then releases it and runs one more so that the
    // release is noticed. Press(race, Key::Right, 8) therefore takes nine steps.
    static void Press(HeadlessRace& race, Key key, int frames = 1) {
        race.Backend().Queue([key](InputState& s) { s.KeyDown(key); });
        race.Step(frames);
        race.Backend().Queue([key](InputState& s) { s.KeyUp(key); });
        race.Step();
    }
    // Tests the condition before each step, so it runs none when the condition already holds.
    // After 3000 steps it gives up without a failure; the caller's own checks have to notice.
    static void StepUntil(HeadlessRace& race, const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) race.Step();
    }
    // Builds a new world for each playback, so that nothing of the recorded run can help the
    // replay along.
    static ReplayOutcome Play(const RaceReplay& replay) {
        test::RaceWorld world;
        return RaceReplayPlayer::Play(*world.race, replay);
    }

    // Filled by RecordByHand; a second recording in the same test overwrites these three.
    std::optional<CourseLapStatistics> lap;
    int turns = 0;
    int flags = 0;
};

TEST_F(ReplayTest, ARaceDrivenByHandReplaysToTheSameLapTurnsAndFlags) {
    const RaceReplay recorded = RecordByHand("Straight 1", [](HeadlessRace& race, RaceDirector& director) {
        StepUntil(race, [&director] { return director.carState == State::Driving; });
        race.Step(37);
        Press(race, Key::Space);     // stop
        Press(race, Key::Right, 8);  // a little to the right
        race.Step(20);
        Press(race, Key::Return);  // go
    });
    ASSERT_TRUE(lap.has_value());
    ASSERT_NE(recorded.Find(Kind::Green), nullptr);
    ASSERT_NE(recorded.Find(Kind::Steer), nullptr);
    EXPECT_GT(recorded.Find(Kind::Steer)->value, 0.0f);
    EXPECT_EQ(recorded.Ending()->kind, Kind::Finish);

    // Goes through the text form on purpose, so anything lost in writing or parsing would show up
    // as a different lap.
    const ReplayOutcome played = Play(RaceReplay::Parse(recorded.Write(), "recorded"));
    EXPECT_EQ(played.ending, "finished");
    // Exact equality: the replay must reproduce the race step for step, not merely come close.
    EXPECT_EQ(played.lapTime, lap->lapTime);
    EXPECT_EQ(played.turns, 1);
    EXPECT_EQ(played.flags, flags);
    EXPECT_TRUE(played.matchesRecording);
    // FAST allows 5 seconds and FLAG asks for one flag, so both are cleared. STRAIGHT allows no
    // turns, and the one stop to steer spends it.
    EXPECT_EQ(played.clearedChallenges, (std::vector<std::string>{"FAST", "FLAG"}));
}

TEST_F(ReplayTest, CrashesAndQuitsReplayAsTheyEnded) {
    // The driver does nothing: once started, the car heads for the wall by itself, and
    // RecordByHand waits for the end.
    const RaceReplay crash = RecordByHand("Crash 1", [](HeadlessRace&, RaceDirector&) {});
    EXPECT_EQ(crash.Ending()->kind, Kind::Crash);
    EXPECT_EQ(Play(crash).ending, "crashed");

    const RaceReplay quit = RecordByHand("Straight 1", [](HeadlessRace& race, RaceDirector& director) {
        StepUntil(race, [&director] { return director.carState == State::Driving; });
        race.Step(20);
        director.OnBackButtonPressed();
        // The back button alone does not end the race here; the quit is confirmed through the
        // switcher, as the popup's answer would be.
        RaceDirectorSwitcher::Instance().OnQuitRaceConfirmed();
    });
    EXPECT_EQ(quit.Ending()->kind, Kind::Quit);
    const ReplayOutcome played = Play(quit);
    EXPECT_EQ(played.ending, "quit");
    EXPECT_TRUE(played.matchesRecording);
}

// A replay without events leaves the car waiting, so the limit of 400 steps ends it. The same race
// object then takes an unknown course, which comes back as an outcome with an error text and not
// as an exception.
TEST_F(ReplayTest, ARaceThatNeverEndsTimesOutAndAMissingCourseIsAnError) {
    RaceReplay idle;
    idle.course = "Straight 1";
    test::RaceWorld world;
    EXPECT_EQ(RaceReplayPlayer::Play(*world.race, idle, 400).ending, "timeout") << "nobody pressed start";
    idle.course = "Nowhere 9";
    const ReplayOutcome missing = RaceReplayPlayer::Play(*world.race, idle, 400);
    EXPECT_EQ(missing.ending, "error");
    EXPECT_NE(missing.ToJson().find("\"error\":\"no course named 'Nowhere 9'\""), std::string::npos);
}

// The recorded laps of the game's own courses, played against the game's catalogue and scenes:
// each still finishes as recorded, and together they clear every challenge of every course.
// The route driver's Palm Island laps (replays/) still finish as they were recorded. That every
// challenge can be cleared is proven by the course solver's laps (tests/courses/replays).
TEST_F(ReplayTest, EveryRecordedPalmIslandLapStillFinishesAsRecorded) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(ARC_REPLAY_DIR))
        if (entry.path().extension() == ".replay") files.push_back(entry.path());
    // directory_iterator gives no fixed order; sorting makes the runs and their failure messages
    // repeatable.
    std::sort(files.begin(), files.end());
    // Without this, an empty folder would pass, as the loop would have nothing to check.
    ASSERT_GE(files.size(), 5u);
    for (const auto& file : files) {
        // The empty string keeps RaceWorld from installing the test catalogue, and the reset
        // clears any left from before, so the game's own courses are used.
        test::RaceWorld world("");
        CourseHandler::Reset();
        const RaceReplay replay = RaceReplay::Load(file.string());
        const ReplayOutcome played = RaceReplayPlayer::Play(*world.race, replay);
        EXPECT_EQ(played.ending, "finished") << file << ": " << played.ToJson();
        EXPECT_TRUE(played.matchesRecording) << file << ": " << played.ToJson();
    }
}

// A scene with two course previews: each keeps the flags and finish line of its own course, even
// when the other one made an unknown course the current one.
TEST(CoursePreviewTest, TwoPreviewsInOneSceneEachKeepTheirOwnCourse) {
    test::RaceWorld world;
    World& w = world.race->GetWorld();
    w.Library().AddDocument("two-previews", R"(<scene name="two-previews">
  <object name="Preview"><CoursePreview course="Straight 1"/></object>
  <object name="Other Preview"><CoursePreview course="No Such Course"/></object>
</scene>)");
    w.LoadSceneNow("two-previews", false);
    world.race->Step(5);
    GameObject* kept = w.Find("FinishA");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->ActiveInHierarchy());
    EXPECT_FALSE(w.Find("FinishB")->ActiveInHierarchy());
}

TEST(ReplayToolTest, TheToolPlaysAFileAndPrintsOneJsonLine) {
    test::RaceWorld world("");  // resources and component types; the game's own catalogue
    world.race.reset();
    CourseHandler::Reset();
    const std::string file = std::string(ARC_REPLAY_DIR) + "/palm-island-1.replay";
    const std::string folder = ::testing::TempDir() + "/arc-replay-tool";
    Storage::SetPersistentDataPath(folder);
    Storage::SetConfigPath(folder);
    Storage::MakeFolders(folder);
    testing::internal::CaptureStdout();
    const int code = RunReplayTool(file);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.rfind("{\"course\":\"Palm Island 1\",\"ending\":\"finished\",\"lapTime\":", 0), 0u) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunReplayTool(file + ".missing"), 2);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\"ending\":\"error\""), std::string::npos);
    EXPECT_FALSE(Storage::Exists(folder + "/" + SaveHandler::FILENAME)) << "the race runs on a scratch record";
    EXPECT_EQ(Storage::PersistentDataPath(), folder) << "and gives the folders back afterwards";
    std::filesystem::remove_all(folder);
}

// A replayed race takes its ticket like any challenge race, but the record stays in memory: the
// race's own folders get no save file and no preferences, and after the race the record is kept
// in the file again, as the game keeps it.
TEST(ReplayToolTest, AReplayedRaceThatTakesATicketWritesNoSaveFile) {
    test::RaceWorld world("");
    world.race.reset();
    CourseHandler::Reset();
    const RaceReplay replay = RaceReplay::Load(std::string(ARC_REPLAY_DIR) + "/palm-island-4.replay");  // not a free course
    {
        HeadlessRace race;
        Language::Instance().LoadLanguage();
        const int tickets = TicketHandler::Instance().GetNumberOfChallengeTickets();
        const ReplayOutcome played = RaceReplayPlayer::Play(race, replay);
        EXPECT_EQ(played.ending, "finished") << played.ToJson();
        EXPECT_EQ(TicketHandler::Instance().GetNumberOfChallengeTickets(), tickets - 1) << "the race took a ticket";
        ASSERT_NE(Storage::PersistentDataPath(), "");
        EXPECT_TRUE(std::filesystem::is_empty(Storage::PersistentDataPath()));
        EXPECT_TRUE(std::filesystem::is_empty(Storage::ConfigPath()));
    }
    EXPECT_EQ(SaveHandler::RecordKeeping(), SaveHandler::Keeping::InFile);
}

}  // namespace
}  // namespace arc
