// The race display pieces on a headless engine with the UI installed and the game's own
// templates, images and sounds: the turns-left warning, the race timer, the starting light, the
// quit popup and the input surface, with a director that counts what reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/RecordingAudioDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/UiSystem.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/PresentationComponents.h"
#include "race/InputChecker.h"
#include "race/QuitRaceController.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/RaceDisplayComponents.h"
#include "race/StartingLightController.h"
#include "race/TurnsLeftController.h"
#include "race/UiTimer.h"

namespace arc {
namespace {

// Stands in for the race director behind the switcher. It counts inputs and quit answers, ignores
// crashes and the goal, and hands out empty settings, so a test sees what a display piece sends
// and nothing reacts to it.
class CountingDirector : public IRaceDirector {
public:
    void OnInputEvent() override { ++inputs; }
    void OnCrashedIntoObstacle() override {}
    void OnCrossedGoalLine() override {}
    void OnQuitRaceConfirmed() override { ++confirmed; }
    void OnQuitRaceDeclined() override { ++declined; }
    CourseCarSetting GetCourseCarSetting() const override { return {}; }
    std::optional<CameraSetting> GetCourseCameraSetting() const override { return std::nullopt; }

    int inputs = 0;
    int confirmed = 0;
    int declined = 0;
};

// Fixture with an engine, a canvas and the counting director. Resources, language, time, input and
// the switcher are shared by the whole process, so they are reset before and after each test to
// keep one from leaking into the next.
class RaceDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_DATA_DIR);
        Resources::Clear();
        Language::Reset();
        // The component types are registered before a test instantiates a template, since
        // templates are built out of them.
        RegisterEngineComponents();
        RegisterUiComponents();
        RegisterPresentationComponents();
        RegisterRaceDisplayComponents();
        Time::Reset();
        Input::State() = InputState{};
        // The points used in the tests are canvas units, not window pixels: (540, 1000) would lie
        // above a window 960 pixels high.
        Screen::SetWindowPixelSize(540, 960);
        RaceDirectorSwitcher::Reset();
        // Registered after the reset, which would otherwise drop it again. The switcher keeps the
        // address, so the tests reset the counters in place and never replace the object.
        RaceDirectorSwitcher::Instance().Register(RaceDirectorSwitcher::RaceType::Challenge, &director);
        backend.SetAudioDevice(&audio);
        engine = std::make_unique<Engine>(backend);
        // The UI goes in before the canvas and its children are created and before the first frame
        // runs.
        InstallUi(*engine);
        world().CreateScene("Race");
        canvas = world().CreateObject("Canvas", nullptr, true);
        // Anchors from 0 to 1 with no extra size stretch the canvas over the whole screen.
        canvas->rectTransform()->anchorMin = {0, 0};
        canvas->rectTransform()->anchorMax = {1, 1};
        canvas->rectTransform()->sizeDelta = {0, 0};
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The engine goes first, while the backend, the audio device and the director that it
        // works with still exist.
        engine.reset();
        Resources::Clear();
        Language::Reset();
        RaceDirectorSwitcher::Reset();
        Input::State() = InputState{};
        Time::Reset();
    }

    World& world() { return engine->GetWorld(); }
    void Frame(float dt = 1.0f / 60.0f) { engine->RunOneFrame(dt); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // One frame with this input event.
    void FrameWith(std::function<void(InputState&)> event) {
        // The event is applied in the frame run right after it, so a caller can check the result
        // of exactly one event.
        backend.Queue(std::move(event));
        Frame();
    }
    GameObject* Instantiate(const std::string& templateName) {
        return world().Instantiate(world().Library().LoadTemplate(templateName), canvas);
    }
    // A UI object over `r` (canvas units from the lower left corner).
    GameObject* AddUi(const std::string& name, Rect r) {
        GameObject* o = canvas->AddChild(name, true);
        RectTransform& t = *o->rectTransform();
        // With anchors and pivot in the lower left corner, the rectangle's x, y, width and height
        // can be used as they are.
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {r.x, r.y};
        t.sizeDelta = {r.width, r.height};
        return o;
    }
    static Vec2 Centre(const GameObject& o) {
        Vec2 corners[4];
        o.rectTransform()->WorldCorners(corners);
        // Corners 0 and 2 lie opposite each other, so their mean is the middle: (400, 40) and
        // (680, 240) give (540, 140).
        return (corners[0] + corners[2]) * 0.5f;
    }
    void Click(Vec2 at) {
        // Moving and pressing share one frame and the release comes in the next, so a click takes
        // two frames.
        FrameWith([at](InputState& s) {
            s.MouseMove(at);
            s.MouseButton(0, true);
        });
        FrameWith([](InputState& s) { s.MouseButton(0, false); });
    }

    CountingDirector director;
    RecordingAudioDevice audio;  // outlives the engine and its sound channels
    HeadlessBackend backend;
    std::unique_ptr<Engine> engine;
    GameObject* canvas = nullptr;
};

// ---------------------------------------------------------------- turns left

class TurnsLeftTest : public RaceDisplayTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because AddUi hangs the label under the canvas it
        // creates.
        RaceDisplayTest::SetUp();
        GameObject* o = AddUi("TurnsLeftText", {0, 0, 300, 120});
        label = o->AddComponent<Text>();
        // A size different from both ends of the pulse, 48 and 64, so the tests can tell an
        // untouched label from one that was pulsed or reset.
        label->fontSize = 56;
        turns = o->AddComponent<TurnsLeftController>();
    }
    // The smallest and largest font size over that many frames.
    std::pair<int, int> SizeRange(int frames) {
        // Starts from the size before the first frame, so a change in that very frame also widens
        // the range.
        int low = label->fontSize, high = label->fontSize;
        for (int i = 0; i < frames; ++i) {
            Frame();
            low = std::min(low, label->fontSize);
            high = std::max(high, label->fontSize);
        }
        return {low, high};
    }
    Text* label = nullptr;
    TurnsLeftController* turns = nullptr;
};

TEST_F(TurnsLeftTest, TheLastTurnPulsesTheRedLabelBetween48And64UntilNoTurnIsLeft) {
    turns->DecreaseTurnsLeftTo(1);
    EXPECT_EQ(label->text, "1");
    EXPECT_EQ(label->color, TurnsLeftController::WARNING_COLOR);
    // Two seconds of frames must touch both ends exactly; a pulse that stopped short of 48 or went
    // past 64 would fail.
    EXPECT_EQ(SizeRange(120), std::make_pair(48, 64));

    Time::SetTimeScale(0.0f);  // the quit popup freezes the pulse with the game
    const int frozenAt = label->fontSize;
    EXPECT_EQ(SizeRange(30), std::make_pair(frozenAt, frozenAt));
    Time::SetTimeScale(1.0f);

    turns->DecreaseTurnsLeftTo(0);
    EXPECT_EQ(label->text, "0");
    // Checked before another frame runs: the call itself ends the pulse and sets 48, not the 56
    // the label began with.
    EXPECT_EQ(label->fontSize, 48);
    EXPECT_EQ(SizeRange(60), std::make_pair(48, 48));
    EXPECT_EQ(label->color, TurnsLeftController::WARNING_COLOR) << "once red, the label stays red";
}

TEST_F(TurnsLeftTest, MoreTurnsLeftOnlyChangeTheText) {
    // Two is the last count before the warning begins, so it must still leave size and colour
    // alone, as five does.
    for (int left : {5, 2}) {
        turns->DecreaseTurnsLeftTo(left);
        EXPECT_EQ(label->text, std::to_string(left));
        EXPECT_EQ(SizeRange(30), std::make_pair(56, 56)) << left;
        EXPECT_EQ(label->color, Color::White()) << left;
    }
}

// ---------------------------------------------------------------- timer

class UiTimerTest : public RaceDisplayTest {
protected:
    void SetUp() override {
        RaceDisplayTest::SetUp();
        GameObject* o = AddUi("TimerText", {0, 0, 300, 120});
        label = o->AddComponent<Text>();
        timer = o->AddComponent<UiTimer>();
    }
    Text* label = nullptr;
    UiTimer* timer = nullptr;
};

TEST_F(UiTimerTest, CountsGameTimeOnlyWhileStartedAndStandsStillWhileTheGameIsFrozen) {
    Frames(10);
    EXPECT_EQ(timer->GetElapsedTime(), 0.0f) << "a new timer waits, paused";
    EXPECT_EQ(label->text, "00.00");

    timer->StartTimer();
    Frames(30);
    EXPECT_NEAR(timer->GetElapsedTime(), 0.5f, 1e-4f);
    EXPECT_EQ(label->text, "00.50");

    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_NEAR(timer->GetElapsedTime(), 0.5f, 1e-4f);
    Time::SetTimeScale(1.0f);

    timer->PauseTimer();
    Frames(600);  // ten seconds stopped
    timer->StartTimer();
    Frame();
    EXPECT_LE(timer->GetElapsedTime(), 0.5f + Time::FIXED_DELTA_TIME + 1e-4f) << "no jump after a pause";
}

// The lap time is the car's fixed steps, however the frames cut them: the same 3 seconds at 60,
// 25 or 144 frames a second, and 150 steps of 0.02 s summed one by one.
TEST_F(UiTimerTest, CountsTheFixedStepsWhateverTheFrameRate) {
    float oneByOne = 0.0f;
    for (int i = 0; i < 150; ++i) oneByOne += Time::FIXED_DELTA_TIME;
    for (int rate : {60, 25, 144}) {
        timer->SetInitialElapsedTime(0.0f);
        const int64_t before = Time::FixedStepsDone();
        timer->StartTimer();
        while (Time::FixedStepsDone() - before < 150) engine->RunOneFrame(1.0f / static_cast<float>(rate));
        timer->PauseTimer();
        EXPECT_EQ(timer->GetElapsedTime(), oneByOne) << rate << " frames a second";
    }
}

TEST_F(UiTimerTest, ShowsSecondsWithHundredthsOrAFullRaceTime) {
    struct Case {
        float seconds;
        bool minutes;
        const char* shown;
    };
    // Without minutes the seconds simply run on past 60, and 123.456 is rounded to 123.46. With
    // minutes, 75.5 splits into 1 minute and 15.50 seconds.
    for (const Case& c : {Case{5.3f, false, "05.30"}, Case{123.456f, false, "123.46"}, Case{0.0f, false, "00.00"},
                          Case{75.5f, true, "01.15.50"}, Case{9.123f, true, "00.09.12"}}) {
        // The format is not switched back within the test, so the cases with minutes have to come
        // last.
        if (c.minutes) timer->UseMinutesTimeFormat();
        // The timer is never started here: the value set must appear after one frame even while it
        // is paused.
        timer->SetInitialElapsedTime(c.seconds);
        Frame();
        EXPECT_EQ(label->text, c.shown) << c.seconds;
    }
}

// ---------------------------------------------------------------- starting light

class StartingLightTest : public RaceDisplayTest {
protected:
    void SetUp() override {
        RaceDisplayTest::SetUp();
        panel = Instantiate("templates/race/StartingLight");
        light = panel->GetComponent<StartingLightController>();
        // A fatal failure in the set-up keeps the test body from running, so the tests can use
        // `light` without checking it again.
        ASSERT_NE(light, nullptr);
        Frame();
    }
    // Lamp i is child i of the panel, the same index that the controller's calls take, so the
    // order of the children in the template matters.
    Image* Lamp(size_t i) const { return panel->Child(i)->GetComponent<Image>(); }
    GameObject* panel = nullptr;
    StartingLightController* light = nullptr;
};

TEST_F(StartingLightTest, LampsSwitchOnInTheirColourAndOff) {
    // Puts the lamps into a known state first, so the result does not depend on how the template
    // leaves them.
    for (int i = 0; i < 3; ++i) light->TurnOffLight(i);
    light->TurnOnLight(1, Color(1, 0, 0, 1));
    // Off is tested through the image being disabled, not through its colour.
    EXPECT_FALSE(Lamp(0)->Enabled());
    EXPECT_TRUE(Lamp(1)->Enabled());
    EXPECT_EQ(Lamp(1)->color, Color(1, 0, 0, 1));
    EXPECT_FALSE(Lamp(2)->Enabled());
    light->TurnOffLight(1);
    EXPECT_FALSE(Lamp(1)->Enabled());
}

TEST_F(StartingLightTest, BeepsPlayTheirClipsAtPitch056ThroughTheSoundPlayer) {
    light->PlayRedBeep();  // no sound player yet: silence, no harm
    EXPECT_EQ(audio.Count(AudioCall::Kind::Play), 0);

    EnsureAudioHandler();
    // One frame lets the new sound player come up before it is asked to play.
    Frame();
    light->PlayRedBeep();
    light->PlayGreenBeep();
    const std::vector<AudioCall> plays = audio.CallsOf(AudioCall::Kind::Play);
    // Exactly two: the beep asked for earlier, without a player, must not be made up for later.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "beep-red");
    EXPECT_EQ(plays[1].clip, "beep-green");
    for (const AudioCall& play : plays) EXPECT_FLOAT_EQ(play.params.pitch, 0.56f) << play.clip;
}

TEST_F(StartingLightTest, FadeAwayDimsInFiveStepsFromAQuarterSecondOn) {
    for (int i = 0; i < 3; ++i) light->TurnOnLight(i, Color(0, 1, 0, 1));
    Image* housing = panel->GetComponent<Image>();
    const double start = Time::Now().value;
    light->StartFadeAway();
    std::vector<double> steps;
    float alpha = housing->color.a;
    // Short frames give the timing its resolution: a step of 0.05 s spans ten of them, and the
    // tolerance of 0.006 s is a little over one.
    for (int frame = 0; frame < 120; ++frame) {  // 0.6 s of 5 ms frames
        Frame(0.005f);
        // A step is noticed as a change of the housing's alpha, and its time is taken relative to
        // the call. The five expected times are 0.25, 0.30, 0.35, 0.40 and 0.45 s.
        if (housing->color.a != alpha) steps.push_back(Time::Now().value - start);
        alpha = housing->color.a;
    }
    ASSERT_EQ(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], 0.25 + 0.05 * static_cast<double>(i), 0.006) << i;
    EXPECT_NEAR(housing->color.a, 0.7f, 1e-5f);
    // Setting alpha to 1 takes it out of the comparison, which shows that the fade leaves the
    // colour itself unchanged, here and for the lamps.
    EXPECT_EQ(housing->color.WithAlpha(1), Color::Black());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Lamp(i)->color.a, 0.5f, 1e-5f) << i;
        EXPECT_EQ(Lamp(i)->color.WithAlpha(1), Color(0, 1, 0, 1)) << i;
    }
}

// ---------------------------------------------------------------- quit popup

TEST_F(RaceDisplayTest, TheQuitPopupsAnswerReachesTheDirectorWhileTheGameIsFrozen) {
    struct Case {
        const char* button;
        int confirmed;
        int declined;
    };
    for (const Case& c : {Case{"YesButton", 1, 0}, Case{"NoButton", 0, 1}}) {
        // Assigning a fresh value clears the counters while the object stays at the address that
        // the switcher holds.
        director = CountingDirector{};
        Time::SetTimeScale(0.0f);  // as the director's back button leaves it
        GameObject* popup = Instantiate("templates/race/QuitRacePopup");
        // Moved off on purpose, so the check after the frame shows the popup stretching itself to
        // the corner and not just a template that was right already.
        popup->rectTransform()->anchorMin = {0.2f, 0.2f};
        Frame();
        EXPECT_EQ(popup->rectTransform()->anchorMin, Vec2(0, 0)) << "the popup fills the screen";
        GameObject* button = popup->FindInSubtree(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        Click(Centre(*button));
        EXPECT_EQ(director.confirmed, c.confirmed) << c.button;
        EXPECT_EQ(director.declined, c.declined) << c.button;
        // The answer also removes the popup, although time stands still, so closing must not wait
        // for game time.
        EXPECT_EQ(world().Find("QuitRacePopup"), nullptr) << c.button;
        EXPECT_EQ(Time::TimeScale(), 0.0f) << "the director, not the popup, sets the time scale back";
        EXPECT_EQ(director.inputs, 0) << "the popup keeps the press off the race";
    }
}

TEST_F(RaceDisplayTest, OnlyTheFirstAnswerOfAFrameReachesTheDirector) {
    auto* quit = Instantiate("templates/race/QuitRacePopup")->GetComponent<QuitRaceController>();
    // Both answers arrive with no frame in between, so the popup is not yet cleared away when the
    // second comes. It has to remember by itself that it has answered.
    quit->OnQuitRaceConfirmed();
    quit->OnQuitRaceDeclined();  // a second finger on the other button
    Frame();
    EXPECT_EQ(director.confirmed, 1);
    EXPECT_EQ(director.declined, 0);
}

// ---------------------------------------------------------------- input surface

class InputCheckerTest : public RaceDisplayTest {
protected:
    void SetUp() override {
        RaceDisplayTest::SetUp();
        GameObject* surface = AddUi("InputSurface", {0, 0, 1080, 1920});
        // A fully transparent image gives the surface an area that can be hit without hiding the
        // race behind it.
        surface->AddComponent<Image>()->color = Color::Clear();
        surface->AddComponent<InputChecker>();
        // Added after the surface and therefore in front of it, so a press where the two overlap
        // goes to the button.
        button = AddUi("StopStartButton", {400, 40, 280, 200});
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        Frame();
    }
    GameObject* button = nullptr;
};

TEST_F(InputCheckerTest, EveryPressMoveAndReleaseOfAFingerOnTheSurfaceReachesTheDirector) {
    const Vec2 at{540, 1000};
    // Finger 3 and not 0: the surface must not depend on the number of the finger.
    FrameWith([at](InputState& s) { s.FingerDown(3, at); });
    EXPECT_EQ(director.inputs, 1);
    FrameWith([at](InputState& s) { s.FingerMove(3, at + Vec2{4, 0}); });  // below any drag threshold
    EXPECT_EQ(director.inputs, 2);
    Frame();  // a resting finger sends nothing
    EXPECT_EQ(director.inputs, 2);
    FrameWith([at](InputState& s) { s.FingerUp(3, at + Vec2{4, 0}); });
    EXPECT_EQ(director.inputs, 3);
}

TEST_F(InputCheckerTest, AMousePressOnTheSurfaceCountsOnceAndOneOnAButtonNotAtAll) {
    const Vec2 race{540, 1000};
    const Vec2 onButton = Centre(*button);
    FrameWith([race](InputState& s) { s.MouseMove(race); });
    // Moving the mouse counts as an input as well, so it gets a frame of its own and the counter
    // is cleared before the press is measured.
    director.inputs = 0;
    FrameWith([](InputState& s) { s.MouseButton(0, true); });  // also the "Stop" button going down
    EXPECT_EQ(director.inputs, 1);
    FrameWith([](InputState& s) { s.MouseButton(0, false); });
    EXPECT_EQ(director.inputs, 2);

    FrameWith([onButton](InputState& s) { s.MouseMove(onButton); });
    director.inputs = 0;
    FrameWith([](InputState& s) { s.MouseButton(0, true); });
    FrameWith([](InputState& s) { s.MouseButton(0, false); });
    EXPECT_EQ(director.inputs, 0);
}

// One keyboard or mouse sequence. `frames` and `events` run in parallel, one entry a frame, and
// must have the same length.
struct KeyCase {
    const char* what;
    std::vector<std::function<void(InputState&)>> frames;  // one input event per frame (null: none)
    std::vector<int> events;                                // director inputs in each frame
};

// The test framework finds this function by the parameter's type and prints the description in its
// messages instead of the raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class InputCheckerKeyTest : public InputCheckerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InputCheckerKeyTest, AKeyboardPlayerReachesTheDirectorInEveryFrameOfAChange) {
    const KeyCase& c = GetParam();
    for (size_t i = 0; i < c.frames.size(); ++i) {
        // Cleared for every frame, so `events` holds the count of that one frame and not a running
        // total.
        director.inputs = 0;
        // A null entry is an empty function and must not be queued, since calling it would throw;
        // that frame runs without new input.
        if (c.frames[i]) backend.Queue(c.frames[i]);
        Frame();
        EXPECT_EQ(director.inputs, c.events[i]) << "frame " << i;
    }
}

auto Press(Key k) {
    return [k](InputState& s) { s.KeyDown(k); };
}
auto Release(Key k) {
    return [k](InputState& s) { s.KeyUp(k); };
}

// Two kinds of control show here. Stop and Drive count in the frames where they go down or up, and
// not while held. Steering keys count in every frame they are held, and their release counts as
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputCheckerKeyTest,
    ::testing::Values(
        KeyCase{"Stop (space) down, held, up", {Press(Key::Space), nullptr, Release(Key::Space)}, {1, 0, 1}},
        KeyCase{"Drive (return) down and up in one frame",
                {[](InputState& s) {
                    // Down and up in one event: both changes fall into the same frame and must
                    // give one call, neither two nor none.
                    s.KeyDown(Key::Return);
                    s.KeyUp(Key::Return);
                }},
                {1}},
        KeyCase{"Drive (right mouse button) down, held, up",
                {[](InputState& s) { s.MouseButton(2, true); }, nullptr, [](InputState& s) { s.MouseButton(2, false); }},
                {1, 0, 1}},
        KeyCase{"an arrow key held steers every frame", {Press(Key::Right), nullptr, nullptr, Release(Key::Right), nullptr},
                {1, 1, 1, 0, 0}},
        KeyCase{"W held", {Press(Key::W), nullptr}, {1, 1}},
        KeyCase{"the mouse moved", {[](InputState& s) { s.MouseMove({300, 900}); }, nullptr}, {1, 0}},
        KeyCase{"a key that is no control", {Press(Key::Tab)}, {0}}));

TEST_F(InputCheckerTest, KeysDoNotReachTheDirectorWhileTheGameIsFrozen) {
    Time::SetTimeScale(0.0f);
    // One key of each kind is tried, Space that counts on a change and Left that counts while
    // held, since both ways have to be shut while the game is frozen.
    FrameWith(Press(Key::Space));
    FrameWith(Press(Key::Left));
    EXPECT_EQ(director.inputs, 0);
}

}  // namespace
}  // namespace arc
