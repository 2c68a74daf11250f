#pragma once
// The whole game as a player meets it, headless, for the end-to-end tests: the game's own
// start-up (GameSetup::Install and Start) on a data folder, preferences and local "cloud" of the
// test's own, the local game services, and the real scenes, navigated by taps (or mouse clicks)
// on the middle of the real buttons, and keys. GameFlowTest drives challenge races through it,
// TutorialFlowTest the tutorial.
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
#include "championship/ChampionshipHandler.h"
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
#include "presentation/AssistantHandler.h"
#include "presentation/Language.h"
#include "race/CourseFlyoverHandler.h"
#include "race/RaceDirector.h"
#include "race/RaceSteering.h"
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
        ChampionshipHandler::Reset();
        AssistantHandler::Reset();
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

    // The game as `arcrally` starts it, with no arguments or with those.
    void Launch(const CommandLine& arguments = CommandLine{}) {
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
        ASSERT_TRUE(GameSetup::Start(*engine, arguments, error)) << error;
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
    // Tab until the button has the keyboard focus, then Return, as a player without a mouse does.
    void KeysTo(GameObject* o, const std::string& what) {
        ASSERT_NE(o, nullptr) << what;
        Button* button = o->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << what;
        for (int i = 0; i < 80 && !button->IsFocused(); ++i) PressKey(Key::Tab);
        ASSERT_TRUE(button->IsFocused()) << what << ": Tab never reaches it";
        PressKey(Key::Return);
    }
    void KeysTo(const std::string& name) { KeysTo(Find(name), name); }
    // Escape pressed and released, then a few frames for whatever it opened to settle.
    void Back() {
        PressKey(Key::Escape);
        Wait(0.2);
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
    // The flyover cut short by a tap (or the space bar), then the start button (or Return).
    void StartTheRace() {
        ASSERT_EQ(Director().carState, State::CourseOverview);
        Wait(0.5);
        if (controls == Controls::Finger) Tap("InputSurface");
        else PressKey(Key::Space);
        ASSERT_TRUE(RunUntil([&] { return Director().carState == State::AwaitingPlayerStart; }))
            << "the flyover ends early";
        if (controls == Controls::Finger) Tap("StopStartButton");
        else PressKey(Key::Return);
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
    // moving at most 12 canvas units a frame, then taps of the arrow keys (SteerWithKeys).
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
        SteerWithKeys(target, d.controls);
    }
    // Taps of the arrow keys (Left and Right steer that way from the car's seat; Shift held for
    // the last, fine steps) until no tap brings the value closer; any race's controls (the
    // tutorial's too).
    void SteerWithKeys(float target, const RaceControls& controls) {
        for (int tap = 0; tap < 200; ++tap) {
            const float left = target - controls.steering.turnValue;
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
        EXPECT_NEAR(controls.steering.turnValue, target, RaceSteering::FINE_KEY_TAP_STEP / 2.0f + 1e-4f)
            << "the keys steer to the value";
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

}  // namespace
}  // namespace arc
