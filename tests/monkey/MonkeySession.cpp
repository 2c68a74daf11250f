// A random player: the real game started headless as `arcrally` starts it (splash first, the
// game's own services, a scratch record), played for a number of frames by taps, swipes, mouse
// drags, pinches, keys and the back key, chosen by a seeded random generator. Now and then it
// waits, puts the app in the background or moves the device clock.
//
//   monkey_session --seed N [--frames F] [--quiet]
//
// A session fails (exit status 1) on an error line in the game's log that is not expected, and
// on a frame that takes longer than HANG_SECONDS (status 3); a crash or a sanitizer report ends
// the process by itself. On failure it prints the seed and the last inputs, which replay the
// session exactly: the same seed gives the same inputs.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GameSetup.h"
#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Button.h"
#include "player/DeviceClock.h"

namespace arc {
namespace {

constexpr unsigned HANG_SECONDS = 20;

volatile sig_atomic_t currentFrame = 0;

void OnHang(int) {
    char text[96];
    const int n = std::snprintf(text, sizeof(text), "monkey: frame %d took more than %u s: a hang\n",
                                static_cast<int>(currentFrame), HANG_SECONDS);
    if (n > 0) (void)!::write(2, text, static_cast<size_t>(n));
    _exit(3);
}

// Error lines a random player may cause on purpose and that say so correctly.
bool Expected(const std::string& line) {
    (void)line;
    return false;
}

class Monkey {
public:
    Monkey(uint64_t seed, bool quiet) : random(seed), quiet(quiet) {}

    int Run(int frames) {
        Storage::UseScratchFolder("arc-monkey");
        Resources::SetFolders(GameSetup::ResourceFolder(), GameSetup::AssetFolder());
        Debug::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error && !Expected(std::string(text))) errors.emplace_back(text);
            if (!quiet) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        });
        backend.touchSupported = Chance(0.5);
        Screen::SetWindowPixelSize(540, 960);
        engine = std::make_unique<Engine>(backend);
        GameSetup::Install(*engine);
        std::string error;
        if (!GameSetup::Start(*engine, CommandLine{}, error)) {
            std::fprintf(stderr, "monkey: the game did not start: %s\n", error.c_str());
            return 1;
        }
        signal(SIGALRM, OnHang);
        for (int frame = 0; frame < frames && errors.empty(); ++frame) {
            currentFrame = frame;
            alarm(HANG_SECONDS);
            Act(frame);
            engine->RunOneFrame(Time::FIXED_DELTA_TIME);
            World& world = engine->GetWorld();
            for (size_t s = 1; s < world.SceneCount(); ++s) screens.insert(world.SceneAt(s).Name());
        }
        alarm(0);
        PlayerPrefs::Save();
        std::string visited;
        for (const std::string& name : screens) visited += (visited.empty() ? "" : ", ") + name;
        std::printf("monkey: %zu scenes: %s\n", screens.size(), visited.c_str());
        if (errors.empty()) return 0;
        std::fprintf(stderr, "monkey: unexpected error line: %s\n", errors.front().c_str());
        std::fprintf(stderr, "monkey: the last inputs before it:\n");
        for (const std::string& a : journal) std::fprintf(stderr, "  %s\n", a.c_str());
        return 1;
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    Vec2 AnyPoint() {
        return {static_cast<float>(Between(0, static_cast<int>(Screen::CANVAS_WIDTH))),
                static_cast<float>(Between(0, static_cast<int>(Screen::CANVAS_HEIGHT)))};
    }
    void Note(int frame, const std::string& what) {
        journal.push_back("frame " + std::to_string(frame) + ": " + what);
        if (journal.size() > 40) journal.pop_front();
    }
    static std::string At(Vec2 p) { return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")"; }

    // The middle of a button that is shown and takes presses, or any point when there is none.
    Vec2 SomeButton(std::string& name) {
        std::vector<Button*> buttons;
        World& world = engine->GetWorld();
        for (size_t s = 0; s < world.SceneCount(); ++s)
            for (size_t r = 0; r < world.SceneAt(s).RootCount(); ++r) world.SceneAt(s).Root(r)->GetComponentsInChildren<Button>(buttons);
        // Only the ones on the screen: a list scrolled away has most of its buttons off it.
        std::vector<std::pair<Button*, Vec2>> live;
        for (Button* b : buttons) {
            if (!b->IsInteractable() || !b->gameObject().ActiveInHierarchy() || !b->gameObject().rectTransform()) continue;
            Vec2 c[4];
            b->gameObject().rectTransform()->WorldCorners(c);
            const Vec2 middle{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
            if (middle.x >= 0 && middle.y >= 0 && middle.x <= Screen::CANVAS_WIDTH && middle.y <= Screen::CANVAS_HEIGHT)
                live.emplace_back(b, middle);
        }
        if (live.empty()) {
            name = "nothing";
            return AnyPoint();
        }
        const auto& [b, middle] = live[static_cast<size_t>(Between(0, static_cast<int>(live.size()) - 1))];
        name = b->gameObject().Name();
        return middle;
    }

    // One frame's input: the next step of a gesture under way, or perhaps a new one.
    void Act(int frame) {
        if (!steps.empty()) {
            for (auto& event : steps.front()) backend.Queue(std::move(event));
            steps.pop_front();
            return;
        }
        if (!backend.foreground) {
            backend.foreground = true;
            Note(frame, "back to the foreground");
        }
        if (idle > 0) {
            --idle;
            return;
        }
        if (!Chance(0.25)) return;
        const int pick = Between(0, 999);
        const bool finger = backend.touchSupported;
        if (pick < 500) {
            std::string name;
            const Vec2 p = SomeButton(name);
            Note(frame, "tap on " + name + " " + At(p));
            Press(p, finger, 0, Between(1, 4));
        } else if (pick < 600) {
            const Vec2 p = AnyPoint();
            Note(frame, "tap " + At(p));
            Press(p, finger, 0, Between(1, 3));
        } else if (pick < 720) {
            const Vec2 from = AnyPoint();
            const Vec2 to = AnyPoint();
            Note(frame, std::string(finger ? "swipe " : "drag ") + At(from) + " to " + At(to));
            Drag(from, to, finger, finger ? 0 : (Chance(0.8) ? 0 : 1), Between(2, 20));
        } else if (pick < 760) {
            const Vec2 a = AnyPoint();
            const Vec2 b = AnyPoint();
            Note(frame, "pinch " + At(a) + " " + At(b));
            Pinch(a, b, Between(3, 15));
        } else if (pick < 880) {
            static constexpr Key KEYS[] = {Key::Space, Key::Return, Key::Left, Key::Right, Key::Up, Key::Down,
                                           Key::A,     Key::D,      Key::W,    Key::S,     Key::Plus, Key::Minus};
            const Key key = KEYS[Between(0, static_cast<int>(std::size(KEYS)) - 1)];
            const int held = Between(1, 40);
            Note(frame, "key " + std::to_string(static_cast<int>(key)) + " held " + std::to_string(held) + " frames");
            HoldKey(key, held);
        } else if (pick < 910) {
            Note(frame, "back key");
            HoldKey(Key::Escape, 1);
        } else if (pick < 930) {
            const float amount = Chance(0.5) ? 1.0f : -1.0f;
            Note(frame, "mouse wheel");
            steps.push_back({[amount](InputState& s) { s.MouseWheel(amount); }});
        } else if (pick < 980) {
            idle = Between(30, 400);
            Note(frame, "waits " + std::to_string(idle) + " frames");
        } else if (pick < 995) {
            backend.foreground = false;
            Note(frame, "to the background");
            for (int i = Between(1, 30); i > 0; --i) steps.push_back({});
        } else {
            const int64_t seconds = static_cast<int64_t>(Between(-40, 40)) * 3 * 3600;
            DeviceClock::Set(DeviceClock::AddSeconds(DeviceClock::Now(), seconds));
            Note(frame, "device clock moved " + std::to_string(seconds / 3600) + " h");
        }
    }

    using Step = std::vector<std::function<void(InputState&)>>;

    void Press(Vec2 p, bool finger, int button, int held) {
        if (finger) steps.push_back({[p](InputState& s) { s.FingerDown(1, p); }});
        else steps.push_back({[p](InputState& s) { s.MouseMove(p); }, [button](InputState& s) { s.MouseButton(button, true); }});
        for (int i = 1; i < held; ++i) steps.push_back({});
        if (finger) steps.push_back({[p](InputState& s) { s.FingerUp(1, p); }});
        else steps.push_back({[button](InputState& s) { s.MouseButton(button, false); }});
    }
    void Drag(Vec2 from, Vec2 to, bool finger, int button, int frames) {
        if (finger) steps.push_back({[from](InputState& s) { s.FingerDown(1, from); }});
        else steps.push_back({[from](InputState& s) { s.MouseMove(from); }, [button](InputState& s) { s.MouseButton(button, true); }});
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            const Vec2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            if (finger) steps.push_back({[p](InputState& s) { s.FingerMove(1, p); }});
            else steps.push_back({[p](InputState& s) { s.MouseMove(p); }});
        }
        if (finger) steps.push_back({[to](InputState& s) { s.FingerUp(1, to); }});
        else steps.push_back({[button](InputState& s) { s.MouseButton(button, false); }});
    }
    void Pinch(Vec2 a, Vec2 b, int frames) {
        const Vec2 middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        steps.push_back({[a, b](InputState& s) {
            s.FingerDown(1, a);
            s.FingerDown(2, b);
        }});
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames) * 0.8f;
            const Vec2 pa{a.x + (middle.x - a.x) * t, a.y + (middle.y - a.y) * t};
            const Vec2 pb{b.x + (middle.x - b.x) * t, b.y + (middle.y - b.y) * t};
            steps.push_back({[pa, pb](InputState& s) {
                s.FingerMove(1, pa);
                s.FingerMove(2, pb);
            }});
        }
        steps.push_back({[a, b](InputState& s) {
            s.FingerUp(1, a);
            s.FingerUp(2, b);
        }});
    }
    void HoldKey(Key key, int held) {
        steps.push_back({[key](InputState& s) { s.KeyDown(key); }});
        for (int i = 1; i < held; ++i) steps.push_back({});
        steps.push_back({[key](InputState& s) { s.KeyUp(key); }});
    }

    std::mt19937_64 random;
    bool quiet;
    HeadlessBackend backend;
    std::unique_ptr<Engine> engine;
    std::deque<Step> steps;
    std::deque<std::string> journal;
    std::vector<std::string> errors;
    std::set<std::string> screens;
    int idle = 0;
};

}  // namespace
}  // namespace arc

int main(int argc, char** argv) {
    uint64_t seed = 1;
    int frames = 8000;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (a == "--quiet") quiet = true;
        else {
            std::fprintf(stderr, "usage: monkey_session --seed N [--frames F] [--quiet]\n");
            return 2;
        }
    }
    arc::Monkey monkey(seed, quiet);
    const int code = monkey.Run(frames);
    if (code != 0) std::fprintf(stderr, "monkey: session with seed %llu failed\n", static_cast<unsigned long long>(seed));
    return code;
}
