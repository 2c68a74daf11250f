#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "SdlTestSupport.h"
#include "platform/Screen.h"
#include "platform/sdl/SdlInput.h"

namespace arc {
namespace {

// Half a canvas unit of tolerance absorbs rounding on the way from window to canvas.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.5f) << what;
}

// Takes both codes because the mapping looks at both: the scancode is the key's place on the
// keyboard, the keycode what the layout makes of it.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = keycode;
    return e;
}

// The position is in window units, not pixels. With SDL_TOUCH_MOUSEID as which, the event passes
// for one SDL made from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// The position is a fraction of the window, 0 to 1 from the top left. The default device only has
// to differ from SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlKeyMapTest, EveryGameKeyHasItsKeys) {
    struct Case { SDL_Scancode scancode; SDL_Keycode keycode; Key key; };
    const Case cases[] = {
        {SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space},          {SDL_SCANCODE_RETURN, SDLK_RETURN, Key::Return},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::Return},   {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, Key::Escape},     {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, Key::Right},          {SDL_SCANCODE_UP, SDLK_UP, Key::Up},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, Key::Down},             {SDL_SCANCODE_A, SDLK_a, Key::A},
        {SDL_SCANCODE_D, SDLK_d, Key::D},                      {SDL_SCANCODE_S, SDLK_s, Key::S},
        {SDL_SCANCODE_W, SDLK_w, Key::W},                      {SDL_SCANCODE_RALT, SDLK_RALT, Key::RightAlt},
        {SDL_SCANCODE_RALT, SDLK_MODE, Key::RightAlt},         {SDL_SCANCODE_RCTRL, SDLK_RCTRL, Key::RightControl},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, Key::LeftShift},    {SDL_SCANCODE_EQUALS, SDLK_EQUALS, Key::Plus},
        {SDL_SCANCODE_MINUS, SDLK_PLUS, Key::Plus},            {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, Key::Plus},
        {SDL_SCANCODE_SLASH, SDLK_MINUS, Key::Minus},          {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, Key::Minus},
        {SDL_SCANCODE_F1, SDLK_F1, Key::F1},                   {SDL_SCANCODE_F2, SDLK_F2, Key::F2},
        {SDL_SCANCODE_F12, SDLK_F12, Key::F12},                {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_TAB, SDLK_TAB, Key::Tab},                {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LALT, SDLK_LALT, Key::LeftAlt},          {SDL_SCANCODE_F11, SDLK_F11, Key::F11},
        // A French keyboard: the key where W sits elsewhere prints Z, and still drives up.
        {SDL_SCANCODE_W, SDLK_z, Key::W},                      {SDL_SCANCODE_Z, SDLK_w, Key::Unknown},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, Key::LeftControl},    {SDL_SCANCODE_MENU, SDLK_MENU, Key::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromSdl(c.scancode, c.keycode), c.key) << SDL_GetScancodeName(c.scancode);
}

// A 500 x 500 window drawn at 1000 x 1000 pixels (a high-density display): the canvas is
// letterboxed to 562.5 x 1000 pixels starting at x = 218.75.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetWindowPixelSize(1000, 1000);
        // The two sizes differ because mouse events come in window units: 150 in the window is
        // pixel 300.
        translator.SetWindowSizes(500, 500, 1000, 1000);
        input.BeginFrame();
    }
    // The size in Screen is static and outlives the test, so later tests get 540 x 960 back.
    void TearDown() override { Screen::SetWindowPixelSize(540, 960); }
    // True does not mean that the event was used: dropped events must return it as well.
    void Apply(const SDL_Event& e) { EXPECT_TRUE(translator.Apply(e, input)); }

    SdlInput translator;
    InputState input;
};

TEST_F(SdlInputTest, MouseButtonsAndPositionsArriveInCanvasUnits) {
    Apply(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 125));
    // Window (150, 125) is pixel (300, 250). A pixel is 1080 / 562.5 = 1.92 canvas units, so x is
    // 81.25 * 1.92 = 156 and y, counted from the bottom, is 750 * 1.92 = 1440.
    ExpectNear(input.mousePosition, {(300 - 218.75f) / 562.5f * 1080, 1440}, "button position");
    EXPECT_EQ(input.mouseDelta, (Vec2{0, 0})) << "the first position is no movement";
    EXPECT_TRUE(input.mouseButtonsDown[0]);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 250;
    move.motion.y = 500;
    Apply(move);
    // Pixel (500, 1000) is the middle of the bottom edge.
    ExpectNear(input.mousePosition, {540, 0}, "motion position");
    Apply(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 250, 500));
    Apply(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 250, 500));
    // Left is index 0; right and middle fill indices 1 and 2.
    EXPECT_TRUE(input.mouseButtons[2]);
    EXPECT_TRUE(input.mouseButtons[1]);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    // A flipped wheel reports the opposite sign, so 1.5 has to arrive as -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Apply(wheel);
    EXPECT_FLOAT_EQ(input.wheel, -1.5f);
}

TEST_F(SdlInputTest, FingersGetSmallNumbersAndCanvasPositions) {
    // SDL's finger ids can be any number; the game sees small ones, given out from 0.
    Apply(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.75f));
    Apply(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    ASSERT_EQ(input.touches.size(), 2u);
    EXPECT_EQ(input.touches[0].fingerId, 0);
    EXPECT_EQ(input.touches[1].fingerId, 1);
    ExpectNear(input.touches[0].position, {540, 480}, "first finger");
    input.BeginFrame();
    Apply(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f));
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Moved);
    // From 0.75 to 0.5 of the height the finger rises 250 pixels, which is 480 canvas units.
    ExpectNear(input.touches[0].deltaPosition, {0, 480}, "movement");
    Apply(Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Ended);
    // The lifted finger is still listed as Ended in its last frame; a new frame must start before
    // its number is taken again. Finger 42 is still down and holds number 1.
    input.BeginFrame();
    Apply(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f));
    EXPECT_EQ(input.touches.back().fingerId, 0) << "the lifted finger's number is free again";
}

TEST_F(SdlInputTest, EventsSdlMadeUpFromTheOtherDeviceAreDropped) {
    // SDL can send one tap both as a touch and as a mouse click, and taking both would count it
    // twice.
    Apply(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    Apply(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    EXPECT_FALSE(input.mouseButtons[0]);
    EXPECT_TRUE(input.touches.empty());
    Apply(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f));
    EXPECT_TRUE(input.touches.empty()) << "a finger never seen going down";
}

// ---------------------------------------------------------------- through a real window

class SdlBackendEventsTest : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running, so the tests may use backend without
    // checking it for null.
    void SetUp() override {
        std::string why;
        backend = testing::OpenTestWindow(1000, 1000, why);
        if (!backend) GTEST_SKIP() << why;
        Drain();
    }
    // A new window brings events of its own, some of them late, so the queue is polled five times
    // with short waits. The fresh InputState then forgets whatever they set.
    void Drain() {
        for (int i = 0; i < 5; ++i) {
            input.BeginFrame();
            backend->PollEvents(input);
            SDL_Delay(5);
        }
        input = InputState{};
    }
    // Sends one event as a frame of its own, so the down and up flags read afterwards come from
    // it. The window id is known only at run time and is filled in here, on a copy. Returns what
    // PollEvents returns, which is false once quitting is asked for.
    bool Deliver(SDL_Event e) {
        if (e.type == SDL_WINDOWEVENT) e.window.windowID = SDL_GetWindowID(backend->Window());
        SDL_PushEvent(&e);
        input.BeginFrame();
        return backend->PollEvents(input);
    }
    std::unique_ptr<SdlBackend> backend;
    InputState input;
};

TEST_F(SdlBackendEventsTest, KeysMouseAndFingersReachTheInputState) {
    Deliver(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER));
    EXPECT_TRUE(input.keysDown[static_cast<int>(Key::Return)]);
    Deliver(KeyEvent(SDL_KEYUP, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER));
    // The release shows in keysUp for this frame, while the held state in keys is already gone.
    EXPECT_TRUE(input.keysUp[static_cast<int>(Key::Return)]);
    EXPECT_FALSE(input.keys[static_cast<int>(Key::Return)]);

    // Here window units are pixels, so (300, 250) lands where (150, 125) did at double density.
    Deliver(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 250));
    ExpectNear(input.mousePosition, {156, 1440}, "mouse in the letterboxed window");
    EXPECT_TRUE(input.mouseButtonsDown[0]);
    Deliver(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.75f));
    ASSERT_EQ(input.touches.size(), 1u);
    ExpectNear(input.touches[0].position, {540, 480}, "finger in the letterboxed window");
}

// F11 and Alt+Return switch full screen on and off; the game does not see those keys.
TEST_F(SdlBackendEventsTest, F11AndAltReturnToggleFullScreenWithoutReachingTheGame) {
    const bool before = backend->IsFullscreen();
    Deliver(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11));
    EXPECT_NE(backend->IsFullscreen(), before);
    Deliver(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F11, SDLK_F11));
    SDL_Event altReturn = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
    altReturn.key.keysym.mod = KMOD_LALT;
    Deliver(altReturn);
    EXPECT_EQ(backend->IsFullscreen(), before);
    EXPECT_FALSE(input.keysDown[static_cast<int>(Key::Return)]) << "Alt+Return does not start a race";
}

TEST_F(SdlBackendEventsTest, LosingFocusOrGoingToTheBackgroundPausesAndQuitEnds) {
    EXPECT_TRUE(backend->IsForeground());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Losing focus only pauses: polling must still return true.
    EXPECT_TRUE(Deliver(e));
    EXPECT_FALSE(backend->IsForeground());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Deliver(e);
    EXPECT_TRUE(backend->IsForeground());
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Deliver(e);
    EXPECT_FALSE(backend->IsForeground());
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    Deliver(e);
    EXPECT_TRUE(backend->IsForeground());
    SDL_Event app{};
    app.type = SDL_APP_WILLENTERBACKGROUND;
    Deliver(app);
    EXPECT_FALSE(backend->IsForeground());
    app.type = SDL_APP_DIDENTERFOREGROUND;
    Deliver(app);
    EXPECT_TRUE(backend->IsForeground());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(Deliver(quit));
}

TEST_F(SdlBackendEventsTest, FramesNeverComeFasterThanTheTargetRate) {
    // This call sets the starting point, so that time spent before the test does not shorten the
    // first measured frame.
    backend->PaceFrame(50);
    const double start = backend->Seconds();
    for (int i = 0; i < 5; ++i) backend->PaceFrame(50);
    // Five frames at 50 per second take at least 0.1 s, with 2 ms allowed for timer error. There
    // is no upper limit, so a slow machine does not fail the test.
    EXPECT_GE(backend->Seconds() - start, 5 * 0.02 - 0.002);
}

TEST(SdlBackendTest, WithoutAUsableVideoDriverCreateReportsWhy) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv may invalidate the text getenv pointed to.
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    auto backend = SdlBackend::Create(SdlOptions{}, error);
    // Put back before the checks, and unset again if it was unset, since the environment is shared
    // by the whole process.
    if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(backend, nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
}  // namespace arc
