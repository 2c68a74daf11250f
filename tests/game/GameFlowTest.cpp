// The whole game as a player meets it, headless: the game's own start-up (GameSetup::Install and
// Start) on a data folder, preferences and local "cloud" of the test's own, the local game
// services, and the real scenes, navigated by taps (or mouse clicks) on the middle of the real
// buttons:
//
//   splash -> title (signed in) -> main menu (welcome tutorial declined) -> course selector ->
//   course 1's info page -> race -> a winning lap -> result panel (records, trophies, the saved
//   file read back) -> retry -> quit -> back to the selector, whose counters show the trophies.
//
// The lap is a recorded lap of Palm Island 1 that clears all five challenges. With a finger, the
// stops are taps on the race and the restarts taps on the start button at the recorded steps,
// and the steering values are set through the director (a swipe cannot hit a value exactly).
// With mouse and keys the stops are the space bar, the steering a drag of the mouse across the
// arrow and then taps of the arrow keys (Shift for the fine last steps) until the arrow shows the
// recorded value as closely as the keys allow, and the restarts the return key, as a desktop
// player drives.
//
// Then three other starts: the data folder emptied, a save file that cannot be read, and a
// player who signed out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GameSetup.h"
#include "courses/CourseHandler.h"
#include "courses/CourseStatisticHandler.h"
#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/LocalGameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/CoinHandler.h"
#include "player/DeviceClock.h"
#include "player/DiamondHandler.h"
#include "player/PurchaseHandler.h"
#include "player/RewardedAdHandler.h"
#include "player/SaveHandler.h"
#include "player/SaveLocalFile.h"
#include "player/TicketHandler.h"
#include "player/save/SaveFile.h"
#include "presentation/Language.h"
#include "race/CourseFlyoverHandler.h"
#include "race/ArrowHandler.h"
#include "race/RaceDirector.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/RaceReplay.h"
#include "shell/TitleHandler.h"

namespace arc {
namespace {

using State = RaceDirector::CarState;
using Kind = ReplayEvent::Kind;

constexpr const char* COURSE = "Palm Island 1";
// Clears all five challenges, and forgives the small steering errors of the arrow keys.
const std::string WINNING_LAP = std::string(ARC_REPLAY_DIR) + "/palm-island-1-all-flags.replay";

enum class Controls { Finger, MouseAndKeys };

class GameFlow : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/arc-game-flow-XXXXXX";
        sandbox = ::mkdtemp(pattern);
        Storage::MakeFolders(DataFolder());
        Storage::MakeFolders(sandbox + "/config");
        Storage::SetPersistentDataPath(DataFolder());
        Storage::SetConfigPath(sandbox + "/config");
        Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_DATA_DIR);
        DeviceClock::Set(DateTime::FromCivil(2026, 3, 14, 12, 0, 0, DateTimeKind::Local));
        Debug::SetSink([this](LogLevel level, std::string_view line) {
            lines.emplace_back(line);
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        ForgetTheProcess();
    }
    void TearDown() override {
        Quit();
        DeviceClock::Reset();
        Debug::SetSink({});
        std::filesystem::remove_all(sandbox);
    }

    // What a new process starts without: every process-wide handler and service, the clocks,
    // the input, the stored preferences as read from disk.
    static void ForgetTheProcess() {
        RewardedAdHandler::Reset();
        PurchaseHandler::Reset();
        TicketHandler::Reset();
        DiamondHandler::Reset();
        CoinHandler::Reset();
        SaveHandler::Reset();
        CourseHandler::Reset();
        CourseFlyoverHandler::Reset();
        RaceDirectorSwitcher::Reset();
        Language::Reset();
        GameServices::Reset();
        Purchases::Reset();
        RewardedAds::Reset();
        Analytics::Reset();
        Resources::Clear();
        Time::Reset();
        Time::SetTimeScale(1.0f);
        Input::State() = InputState{};
        PlayerPrefs::Reload();
    }

    // The game as `arcrally` with no arguments starts it.
    void Launch() {
        LocalGameServices::Options cloud;
        cloud.folder = sandbox + "/cloud";
        cloud.latencyPumps = 2;
        GameServices::SetInstance(std::make_shared<LocalGameServices>(cloud));
        Analytics::SetInstance(std::make_shared<FakeAnalytics>());
        backend.touchSupported = controls == Controls::Finger;
        Screen::SetWindowPixelSize(540, 960);
        engine = std::make_unique<Engine>(backend);
        GameSetup::Install(*engine);
        // A second view of the same UI, for hit-testing only (the installed one takes the events).
        ui = std::make_unique<UiSystem>(engine->GetWorld());
        std::string error;
        ASSERT_TRUE(GameSetup::Start(*engine, CommandLine{}, error)) << error;
        Frame();
    }
    // The process ends (the preferences are written as the game's main does).
    void Quit() {
        if (!engine) return;
        PlayerPrefs::Save();
        ui.reset();
        engine.reset();
        ForgetTheProcess();
    }

    std::string DataFolder() const { return sandbox + "/data"; }
    std::string SaveFilePath() const { return DataFolder() + "/" + SaveHandler::FILENAME; }
    World& world() { return engine->GetWorld(); }
    void Frame() { engine->RunOneFrame(Time::FIXED_DELTA_TIME); }
    // Frames until `done`, at most `seconds` of game time; false if it never came.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
        for (int i = static_cast<int>(seconds / Time::FIXED_DELTA_TIME); i > 0; --i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Wait(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    // The screen loaded now (scene 0 holds the objects that survive scene changes).
    std::string Screen() { return world().SceneCount() > 1 ? world().SceneAt(1).Name() : std::string(); }
    bool ReachScreen(const std::string& name, double seconds = 10.0) {
        return RunUntil([&] { return Screen() == name; }, seconds);
    }
    GameObject* Find(const std::string& name) { return world().Find(name); }
    bool Shown(const std::string& name) {
        GameObject* o = Find(name);
        return o && o->ActiveInHierarchy();
    }
    static std::string Label(GameObject* o) {
        Text* text = o ? o->GetComponent<Text>() : nullptr;
        return text ? text->text : "<no label>";
    }
    std::string Label(const std::string& name) { return Label(Find(name)); }
    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    static Vec2 Centre(GameObject& o) {
        Vec2 c[4];
        o.rectTransform()->WorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // Press and release on the middle of the object, with a finger or the mouse, after checking
    // that the press reaches it (nothing lies over it) and that it takes presses.
    void Tap(GameObject* o, const std::string& what) {
        ASSERT_NE(o, nullptr) << what;
        ASSERT_TRUE(o->ActiveInHierarchy()) << what;
        const Vec2 at = Centre(*o);
        GameObject* hit = ui->Raycast(at);
        ASSERT_NE(hit, nullptr) << what << ": nothing at its middle";
        bool reached = false;
        for (GameObject* up = hit; up && !reached; up = up->Parent()) reached = up == o;
        ASSERT_TRUE(reached) << what << ": " << hit->Name() << " lies over it";
        if (Button* button = o->GetComponent<Button>()) {
            ASSERT_TRUE(button->IsInteractable()) << what;
        }
        Press(at);
        Release(at);
    }
    void Tap(const std::string& name) { Tap(Find(name), name); }
    void Press(Vec2 at) {
        if (controls == Controls::Finger) {
            backend.Queue([at](InputState& s) { s.FingerDown(1, at); });
        } else {
            backend.Queue([at](InputState& s) {
                s.MouseMove(at);
                s.MouseButton(0, true);
            });
        }
        Frame();
    }
    void Release(Vec2 at) {
        if (controls == Controls::Finger) backend.Queue([at](InputState& s) { s.FingerUp(1, at); });
        else backend.Queue([](InputState& s) { s.MouseButton(0, false); });
        Frame();
    }
    void KeyEvent(arc::Key key, bool down) {
        backend.Queue([key, down](InputState& s) {
            if (down) s.KeyDown(key);
            else s.KeyUp(key);
        });
    }
    void PressKey(arc::Key key) {
        KeyEvent(key, true);
        Frame();
        KeyEvent(key, false);
        Frame();
    }

    // --- the screens ---

    // From the launch to the title with the record read; the splash is left to run out.
    void ThroughSplashToTitle() {
        ASSERT_EQ(Screen(), "Splash");
        ASSERT_TRUE(ReachScreen("Title", 5.0)) << "the splash leads to the title";
        ASSERT_TRUE(RunUntil([] { return TitleHandler::Instance() && !TitleHandler::Instance()->LoadingIndicator(); }))
            << "the title finishes reading the record";
    }
    void TitleToMenu() {
        Tap("StartButton");
        ASSERT_TRUE(ReachScreen("MainMenu"));
        Frame();
    }
    void DeclineWelcomeTutorial() {
        ASSERT_TRUE(Shown("WelcomeTutorial")) << "a new record shows the welcome tutorial";
        Tap("NextButton");
        Tap("NextButton");
        Tap("NoButton");
        ASSERT_FALSE(Find("WelcomeTutorial"));
        ASSERT_FALSE(Find("QuestionPopup"));
        ASSERT_EQ(Screen(), "MainMenu");
    }
    void MenuToSelector() {
        Tap("ChallengeButton");
        ASSERT_TRUE(ReachScreen("CourseSelector"));
        Frame();
    }
    GameObject* CourseEntry(int index) {
        GameObject* content = Find("Content");
        return content && static_cast<int>(content->ChildCount()) > index ? content->Child(index) : nullptr;
    }
    int LitTrophies(GameObject* entry) {
        int lit = 0;
        GameObject* row = entry->Child(2);
        for (size_t i = 0; i < row->ChildCount(); ++i)
            if (row->Child(i)->GetComponent<Image>()->color == Color(1, 1, 1, 1)) ++lit;
        return lit;
    }

    // --- the race ---

    RaceDirector& Director() {
        RaceDirector* d = RaceDirector::Instance();
        if (!d) throw std::runtime_error("no race director");
        return *d;
    }
    bool RunUntilStep(int64_t step) {
        return RunUntil([&] { return Director().FixedStepCount() >= step; }, 60.0) && Director().FixedStepCount() == step;
    }
    // The flyover cut short by a tap (or the space bar), then the start button.
    void StartTheRace() {
        ASSERT_EQ(Director().carState, State::CourseOverview);
        Wait(0.5);
        if (controls == Controls::Finger) Tap("InputSurface");
        else PressKey(Key::Space);
        ASSERT_TRUE(RunUntil([&] { return Director().carState == State::AwaitingPlayerStart; }))
            << "the flyover ends early";
        Tap("StopStartButton");
        ASSERT_TRUE(RunUntil([&] { return Director().GreenLightStep().has_value(); })) << "the countdown ends";
    }
    // Drives the recorded stops, steering values and restarts (every event after the green light
    // at its distance from it, shifted by the time the keys took to steer).
    void DriveTheLap(const RaceReplay& lap) {
        const ReplayEvent* green = lap.Find(Kind::Green);
        ASSERT_NE(green, nullptr);
        float target = 0.0f;
        for (const ReplayEvent& e : lap.events) {
            if (e.step <= green->step || !ReplayEvent::IsInput(e.kind)) continue;
            const int64_t due = *Director().GreenLightStep() + (e.step - green->step) + stepsLate;
            SCOPED_TRACE(std::string(ReplayEvent::KindName(e.kind)) + " at step " + std::to_string(due));
            const bool keys = controls == Controls::MouseAndKeys;
            switch (e.kind) {
                case Kind::Stop:
                    // A tap reaches the race before the step of its frame, a key after it.
                    ASSERT_TRUE(RunUntilStep(keys ? due - 1 : due));
                    if (keys) PressKey(Key::Space);
                    else Tap("InputSurface");
                    ASSERT_EQ(Director().carState, State::Stopped);
                    break;
                case Kind::Steer:
                    target = e.value;
                    if (!keys) Director().SteerTo(target);
                    else SteerWithMouseAndKeys(target);
                    break;
                case Kind::Go:
                    // Not before the recorded step; later when the steering, or the finger
                    // lifted off the race, took longer. A tap on the button restarts the car in
                    // the frame of the release, a key after that frame's step: either way one
                    // step after the frame it begins in.
                    if (Director().FixedStepCount() < due - 1) {
                        ASSERT_TRUE(RunUntilStep(due - 1));
                    }
                    stepsLate += Director().FixedStepCount() + 1 - due;
                    if (keys) PressKey(Key::Return);
                    else Tap("StopStartButton");
                    ASSERT_EQ(Director().carState, State::Driving);
                    break;
                default: FAIL() << "not an input of a challenge lap";
            }
        }
        ASSERT_TRUE(RunUntil([&] { return Director().carState == State::Finished; }, 60.0))
            << "the lap ends at the finish line, not in state " << static_cast<int>(Director().carState);
    }
    // As a desktop player aims: a drag with the left button held across the car, the mouse
    // moving at most 12 canvas units a frame, then taps of the arrow keys (Shift held for the
    // last, fine steps) until no tap brings the value closer.
    void SteerWithMouseAndKeys(float target) {
        RaceDirector& d = Director();
        const Vec2 grip{540.0f, 1100.0f};  // on the race, clear of the panels
        backend.Queue([grip](InputState& s) { s.MouseMove(grip); });
        Frame();
        backend.Queue([](InputState& s) { s.MouseButton(0, true); });
        Frame();
        Vec2 at = grip;
        for (int frame = 0; frame < 400; ++frame) {
            const float left = target - d.controls.steering.turnValue;
            const float units = left / RaceSteering::MOUSE_PER_CANVAS_UNIT;
            if (std::fabs(units) < 6.0f) break;
            const float a = d.controls.CarRotationRadians();
            const float move = std::clamp(units, -12.0f, 12.0f);
            at += Vec2{std::cos(a), std::sin(a)} * move;
            backend.Queue([at](InputState& s) { s.MouseMove(at); });
            Frame();
        }
        backend.Queue([](InputState& s) { s.MouseButton(0, false); });
        Frame();
        for (int tap = 0; tap < 100; ++tap) {
            const float left = target - d.controls.steering.turnValue;
            const bool fine = std::fabs(left) < RaceSteering::KEY_TAP_STEP;
            const float step = fine ? RaceSteering::FINE_KEY_TAP_STEP : RaceSteering::KEY_TAP_STEP;
            if (std::fabs(left) <= step / 2.0f + 1e-5f) break;
            const arc::Key key = left > 0.0f ? Key::Right : Key::Left;
            if (fine) KeyEvent(Key::LeftShift, true);
            KeyEvent(key, true);
            Frame();
            KeyEvent(key, false);
            KeyEvent(Key::LeftShift, false);
            Frame();
        }
        EXPECT_NEAR(d.controls.steering.turnValue, target, RaceSteering::FINE_KEY_TAP_STEP / 2.0f + 1e-4f)
            << "the mouse and the keys steer to the value";
    }

    static SaveData StoredRecord(const std::string& folder) {
        SaveData record;
        const SaveLocalFile::LoadOutcome read = SaveLocalFile(folder, SaveHandler::FILENAME).Load(record);
        EXPECT_FALSE(read.MetUnreadableFile()) << read.error;
        return record;
    }

    Controls controls = Controls::Finger;
    int64_t stepsLate = 0;  // how many steps the restarts came later than recorded, in all
    std::string sandbox;
    HeadlessBackend backend;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiSystem> ui;
    std::vector<std::string> lines, errors;
};

// --- the road of a challenge race, with a finger and with mouse and keys ---

class GameFlowWithControls : public GameFlow, public ::testing::WithParamInterface<Controls> {};

TEST_P(GameFlowWithControls, FromTheLaunchThroughAWinningLapBackToTheSelectorWhoseCountersShowTheTrophies) {
    controls = GetParam();
    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    EXPECT_TRUE(Shown("GoogleSignedInPanel")) << "a first start signs in";
    EXPECT_FALSE(Shown("GoogleSignedOutPanel"));
    ASSERT_NO_FATAL_FAILURE(TitleToMenu());
    ASSERT_NO_FATAL_FAILURE(DeclineWelcomeTutorial());
    ASSERT_NO_FATAL_FAILURE(MenuToSelector());
    const std::string trophiesBefore = Label("TrophiesWonAmountText");
    EXPECT_EQ(trophiesBefore.substr(0, 2), "0/");

    // Course 1's info page: open, no trophy yet, then the race.
    Tap(CourseEntry(0), "the first course entry");
    ASSERT_TRUE(Shown("CourseInfoCanvas"));
    ASSERT_FALSE(Shown("MainCanvas"));
    EXPECT_EQ(Label(Find("CourseInfoCanvas")->FindInSubtree("CourseNumberText")), "#1");
    EXPECT_FALSE(Shown("LockedImage"));
    Wait(0.3);  // the arrows move; the race button stays put
    Tap("RaceButton");
    ASSERT_TRUE(ReachScreen("Race"));
    Frame();
    ASSERT_EQ(RaceDirector::Instance()->currentCourseData->name.value_or(""), COURSE);

    const RaceReplay lap = RaceReplay::Load(WINNING_LAP);
    ASSERT_NO_FATAL_FAILURE(StartTheRace());
    ASSERT_NO_FATAL_FAILURE(DriveTheLap(lap));
    ASSERT_TRUE(Director().FinishedLap().has_value());
    const CourseLapStatistics finished = *Director().FinishedLap();
    if (controls == Controls::Finger) {
        // The clock stands while the car does: restarts that came late change nothing.
        EXPECT_NEAR(finished.lapTime, lap.Ending()->value, 0.005f) << "the taps drive the recorded lap";
    }
    int cleared = 0;
    for (const CourseChallenge& c : Director().currentCourseData->challenges) cleared += c.IsChallengeCleared(finished);
    if (controls == Controls::Finger) {
        EXPECT_EQ(cleared, 5);
    }
    ASSERT_GT(cleared, 0) << "the lap clears a challenge";

    // The result panel: this lap, the records it set, the challenges, the reward.
    ASSERT_TRUE(RunUntil([&] { return Shown("ResultPanel") && Shown("RetryButton"); }, 5.0));
    char time[16];
    std::snprintf(time, sizeof(time), "%05.2f", static_cast<double>(finished.lapTime));
    EXPECT_EQ(Label("LapTimeText"), time);
    EXPECT_EQ(Label("BestTimeText"), time) << "the first lap is the best";
    EXPECT_EQ(Label("LapTurnsText"), std::to_string(finished.turnsUsed));
    EXPECT_EQ(Label("FewestTurnsText"), std::to_string(finished.turnsUsed));
    EXPECT_EQ(Find("ChallengeSummary")->ChildCount(), 5u);
    if (cleared == 5) {
        ASSERT_TRUE(RunUntil([&] { return Shown("PopupReward"); }, 3.0)) << "all five cleared: the reward popup";
        Wait(0.5);
        Tap(Find("PopupReward")->FindInSubtree("OkButton"), "the reward's OK button");
        ASSERT_TRUE(RunUntil([&] { return !Find("PopupReward"); }, 3.0));
    }

    // What the file holds now.
    {
        const SaveData stored = StoredRecord(DataFolder());
        const auto records = std::find_if(stored.courseStatistics.begin(), stored.courseStatistics.end(),
                                          [](const auto& s) { return s && s->courseName == COURSE; });
        ASSERT_NE(records, stored.courseStatistics.end()) << "the course's records are saved";
        ASSERT_EQ((*records)->fastestTime.size(), 1u);
        ASSERT_EQ((*records)->fewestTurns.size(), 1u);
        EXPECT_FLOAT_EQ((*records)->fastestTime[0]->lapTime, finished.lapTime);
        EXPECT_EQ((*records)->fewestTurns[0]->turnsUsed, finished.turnsUsed);
        EXPECT_EQ(static_cast<int>((*records)->clearedChallenges.size()), cleared);
        EXPECT_FALSE(stored.hasNeverViewedWelcomeTutorial);
        EXPECT_EQ(stored.lastPlayedChallengeCourse, COURSE);
        EXPECT_EQ(stored.diamondsCount, cleared == 5 ? 5 : 0);
        EXPECT_EQ(stored.ticketChallengeCount + stored.ticketChallengeFreeCount, 20) << "course 1 is free";
    }

    // Retry: the same course again from its start; then quit it, and on to the selector.
    Wait(0.5);  // the panel has slid in (a tap on a moving button misses it)
    Tap("RetryButton");
    ASSERT_TRUE(RunUntil([&] { return RaceDirector::Instance() && RaceDirector::Instance()->carState == State::CourseOverview; }))
        << Screen();
    EXPECT_EQ(Screen(), "Race");
    EXPECT_EQ(RaceDirector::Instance()->currentCourseData->name.value_or(""), COURSE);
    Wait(0.5);
    Tap("BackButton");
    ASSERT_TRUE(RunUntil([&] { return Shown("QuitRacePopup"); }, 2.0));
    Tap(Find("QuitRacePopup")->FindInSubtree("YesButton"), "the quit question's yes");
    if (Screen() == "Race") {
        ASSERT_TRUE(RunUntil([&] { return Shown("CoursesButton"); }, 5.0)) << "a quit race shows the result panel";
        EXPECT_EQ(Label("BestTimeText"), time) << "with the record of the first lap";
        Tap("CoursesButton");
    }
    ASSERT_TRUE(ReachScreen("CourseSelector"));
    Frame();
    EXPECT_EQ(Label("TrophiesWonAmountText"), std::to_string(cleared) + trophiesBefore.substr(1));
    EXPECT_EQ(LitTrophies(CourseEntry(0)), cleared);
    int unlocked = 0;
    for (const auto& course : CourseHandler::Instance().GetAllCourseData()) unlocked += course->unlockTrophyAmount <= cleared;
    EXPECT_EQ(Label("UnlockAmountText"), std::to_string(unlocked) + "/" + std::to_string(CourseHandler::Instance().GetAllCourseData().size()));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Controls, GameFlowWithControls, ::testing::Values(Controls::Finger, Controls::MouseAndKeys),
                         [](const ::testing::TestParamInfo<Controls>& info) {
                             return info.param == Controls::Finger ? "Finger" : "MouseAndKeys";
                         });

// --- other starts ---

struct StartCase {
    const char* name;
    // What the folders hold before the launch (after a first run that declined the tutorial).
    std::function<void(const std::string& dataFolder)> before;
    bool signedOut;
    bool unreadableFile;
};

class GameStart : public GameFlow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(GameStart, TheGameReachesTheSelectorOnAFreshRecordWithTheSignInStateShown) {
    const StartCase& c = GetParam();
    // An earlier run: the player took the record past the welcome tutorial.
    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    ASSERT_NO_FATAL_FAILURE(TitleToMenu());
    ASSERT_NO_FATAL_FAILURE(DeclineWelcomeTutorial());
    if (c.signedOut) {
        Tap("BackButton");
        ASSERT_TRUE(ReachScreen("Title"));
        Frame();
        Tap("SignOutButton");
        ASSERT_TRUE(Shown("GoogleSignedOutPanel"));
    }
    Quit();
    c.before(DataFolder());
    lines.clear();
    errors.clear();

    Launch();
    ASSERT_NO_FATAL_FAILURE(ThroughSplashToTitle());
    EXPECT_EQ(Shown("GoogleSignedInPanel"), !c.signedOut);
    EXPECT_EQ(Shown("GoogleSignedOutPanel"), c.signedOut);
    EXPECT_EQ(Logged("Sucess: "), !c.signedOut) << "a player who signed out is not signed in again";
    ASSERT_NO_FATAL_FAILURE(TitleToMenu());
    if (c.unreadableFile) {
        EXPECT_EQ(errors, std::vector<std::string>{"Could not open save file"});
        const std::string aside = SaveFilePath() + ".unreadable-1";
        ASSERT_TRUE(Storage::Exists(aside)) << "the unreadable file is kept aside";
        std::ifstream kept(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a save file");
    } else {
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    EXPECT_EQ(SaveFileCheck(SaveFilePath()), "") << "the game writes a good file";
    if (c.signedOut) {
        ASSERT_FALSE(Find("WelcomeTutorial")) << "the record of the first run is read";
        EXPECT_FALSE(StoredRecord(DataFolder()).hasNeverViewedWelcomeTutorial);
    } else {
        DeclineWelcomeTutorial();  // a new record: the welcome tutorial again
    }
    ASSERT_NO_FATAL_FAILURE(MenuToSelector());
    EXPECT_EQ(Label("TrophiesWonAmountText").substr(0, 2), "0/");
    Tap(CourseEntry(0), "the first course entry");
    EXPECT_TRUE(Shown("CourseInfoCanvas"));
}

void RemoveEverything(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, GameStart,
    ::testing::Values(
        // The data folder emptied; the local cloud's copy has no play time yet, so nothing comes back.
        StartCase{"SaveFileDeleted", RemoveEverything, false, false},
        StartCase{"SaveFileUnreadable",
                  [](const std::string& folder) {
                      RemoveEverything(folder);
                      std::ofstream(folder + "/" + SaveHandler::FILENAME, std::ios::binary) << "not a save file";
                  },
                  false, true},
        StartCase{"SignedOut", [](const std::string&) {}, true, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arc
