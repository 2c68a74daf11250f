// Pictures of the tutorial, for looking at (not a test; run by hand under Xvfb): its menu, every
// guided step, the step-7 drive and its crash, aiming at step 11, the final race stopped with
// the arrow out, the crash, out-of-turns and finished texts, the reward popup, the keep-practicing question of
// free practice and the quit question.
//
//   tutorial_shots OUT_FOLDER [language-english|language-swedish] [WIDTHxHEIGHT] [touch|desktop]
// writes OUT_FOLDER/tutorial-<state>-<touch|desktop>-<language>-<width>x<height>.png. "touch"
// (the default) plays it as a phone does, with the texts for fingers; "desktop" with the texts
// for keys and mouse. The final race is its recorded replay, driven through the director.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "../ShotSession.h"
#include "GameSetup.h"
#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Button.h"
#include "race/RaceReplay.h"
#include "race/TutorialDirector.h"
#include "shell/SceneSwitcher.h"

using namespace arc;

namespace {
// The window's backend, telling the game whether the device has touch as the pictures want.
class TouchChoice : public IBackend {
public:
    TouchChoice(IBackend& inner, bool touch) : inner(inner), touch(touch) {}
    bool PollEvents(InputState& input) override {
        const bool open = inner.PollEvents(input);
        input.SetTouchSupported(touch);
        return open;
    }
    bool IsForeground() const override { return inner.IsForeground(); }
    double Seconds() const override { return inner.Seconds(); }
    void PaceFrame(int targetFrameRate) override { inner.PaceFrame(targetFrameRate); }
    IRenderer& Renderer() override { return inner.Renderer(); }
    IAudioDevice& Audio() override { return inner.Audio(); }
    bool OpenUrl(const std::string& url) override { return inner.OpenUrl(url); }

private:
    IBackend& inner;
    bool touch;
};

class Photographer : public test::ShotCamera {
public:
    Photographer(Engine& engine, std::string out, std::string suffix)
        : ShotCamera(engine, std::move(out), std::move(suffix), "tutorial-", "tutorial_shots") {}
    TutorialDirector& Director() { return *TutorialDirector::Instance(); }
    void Next() {
        if (Button* next = Director().tutorialCanvas.NextButton()) next->Press();
        Frames(1);
    }
    template <class Done>
    void Until(Done done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
    }
};

void DriveTheFinalRace(Photographer& camera, const RaceReplay& replay) {
    TutorialDirector& d = camera.Director();
    d.OnStartStopButtonPressed();
    camera.Until([&] { return d.GreenLightStep().has_value(); });
    const ReplayEvent* green = replay.Find(ReplayEvent::Kind::Green);
    for (const ReplayEvent& e : replay.events) {
        if (e.step <= green->step || !ReplayEvent::IsInput(e.kind)) continue;
        const int64_t due = *d.GreenLightStep() + (e.step - green->step);
        camera.Until([&] { return d.FixedStepCount() >= due; });
        if (e.kind == ReplayEvent::Kind::Stop) d.RequestStop();
        if (e.kind == ReplayEvent::Kind::Steer) d.SteerTo(e.value);
        if (e.kind == ReplayEvent::Kind::Go) d.RequestRestart();
    }
    camera.Until([&] {
        return d.carState == TutorialDirector::CarState::Finished || d.carState == TutorialDirector::CarState::Crashed;
    });
}
}  // namespace

int main(int argc, char** argv) {
    test::ShotSession session;
    if (!test::OpenShotSession("tutorial_shots", argc, argv, session)) return 2;
    const bool touch = !(argc > 4 && std::strcmp(argv[4], "desktop") == 0);
    TouchChoice backend(*session.backend, touch);
    std::string error;
    Engine engine(backend);
    GameSetup::Install(engine);
    if (!GameSetup::Start(engine, CommandLine{}, error)) {
        std::fprintf(stderr, "tutorial_shots: %s\n", error.c_str());
        return 1;
    }
    Photographer camera(engine, session.out, std::string(touch ? "-touch" : "-desktop") + session.Suffix());
    camera.Frames(30);
    SceneSwitcher::Instance().SwitchToTutorial();
    camera.Frames(30);
    camera.Shoot("menu");
    camera.Press("FullTutorialButton");
    TutorialDirector& d = camera.Director();
    for (int step = 1; step <= TutorialDirector::GUIDED_STEPS; ++step) {
        camera.Until([&] { return d.tutorialStep == step; });
        camera.Frames(20);
        if (step == 11) {
            d.SteerTo(0.45f);  // the arrow aimed into the bend, as a swipe would
            camera.Frames(10);
        }
        camera.Shoot("step-" + std::string(step < 10 ? "0" : "") + std::to_string(step));
        if (step == 3) {
            camera.Press("LookAroundButton");
            camera.Frames(10);
            camera.Shoot("step-03-looking-around");
            camera.Press("LookAroundButton");
        }
        if (step == 7) {
            camera.Press("StopStartButton");
            camera.Frames(75);
            camera.Shoot("step-07-countdown");
            camera.Until([&] { return d.GreenLightStep().has_value(); });
            camera.Frames(120);
            camera.Shoot("step-07-driving");
            continue;  // the crash moves on to step 8
        }
        camera.Next();
    }
    camera.Until([&] { return d.tutorialStep == TutorialDirector::FINAL_RACE_STEP; });
    camera.Frames(20);
    camera.Shoot("final-race-ready");

    // A crash first: hard left into the bushes.
    d.OnStartStopButtonPressed();
    camera.Until([&] { return d.carState == TutorialDirector::CarState::Driving; });
    camera.Frames(40);
    d.RequestStop();
    d.SteerTo(-1.0f);
    camera.Frames(20);
    camera.Shoot("final-race-stopped");
    d.RequestRestart();
    camera.Until([&] { return d.carState == TutorialDirector::CarState::Crashed; });
    camera.Frames(20);
    camera.Shoot("final-race-crashed");
    camera.Next();

    // Out of turns: every turn used at once, the last on a circle clear of the bushes.
    d.OnStartStopButtonPressed();
    camera.Until([&] { return d.carState == TutorialDirector::CarState::Driving; });
    while (d.turnsLeft > 1) {
        d.RequestStop();
        d.RequestRestart();
    }
    camera.Frames(55);
    d.RequestStop();
    d.SteerTo(-0.9f);
    d.RequestRestart();
    camera.Until([&] { return d.carState == TutorialDirector::CarState::Crashed; });
    camera.Frames(20);
    camera.Shoot("final-race-out-of-turns");
    camera.Next();

    const RaceReplay replay = RaceReplay::Load(std::string(ARC_SOURCE_DIR) + "/tests/race/tutorial/final-race.replay");
    DriveTheFinalRace(camera, replay);
    camera.Frames(20);
    camera.Shoot("finished-1");
    camera.Next();
    camera.Frames(40);
    camera.Shoot("finished-2-reward");
    camera.Press("OkButton");
    camera.Frames(30);
    camera.Shoot("finished-2");
    camera.Next();
    camera.Frames(30);

    // Free practice: a crash, the keep-practicing question; then the quit question.
    camera.Press("PracticeButton");
    camera.Frames(10);
    camera.Shoot("practice");
    camera.Press("StopStartButton");
    camera.Until([&] { return camera.Director().carState == TutorialDirector::CarState::Crashed; });
    camera.Frames(20);
    camera.Shoot("practice-keep-practicing");
    camera.Press("YesButton");
    camera.Frames(10);
    camera.Press("BackButton");
    camera.Frames(10);
    camera.Shoot("quit-question");
    std::filesystem::remove_all(session.scratch);
    return 0;
}
