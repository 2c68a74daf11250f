// Pictures of what a player sees while planning and at the end of a race, for looking at (not a
// test; run by hand under Xvfb): Palm Island 1 stopped at every stop of a recorded lap with the
// arc showing (the course's top and bottom among them), Misty Mountains 1 (the largest course)
// zoomed out as far as the buttons go, and the result panel after each way a race can end:
// finished, crashed, out of turns and quit.
//
//   feel_shots OUT_FOLDER [language-english|language-swedish] [WIDTHxHEIGHT]
// writes OUT_FOLDER/<state>-<language>-<width>x<height>.png.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../ShotSession.h"
#include "GameSetup.h"
#include "courses/CourseHandler.h"
#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "race/RaceDirector.h"
#include "race/RaceReplay.h"
#include "shell/SceneSwitcher.h"

using namespace arc;
using State = RaceDirector::CarState;

const int OUT_OF_TURNS_STOP = std::getenv("FEEL_STOP") ? std::atoi(std::getenv("FEEL_STOP")) : 6;
const float OUT_OF_TURNS_STEER = std::getenv("FEEL_STEER") ? std::strtof(std::getenv("FEEL_STEER"), nullptr) : 1.0f;

namespace {
class Photographer : public test::ShotCamera {
public:
    Photographer(Engine& engine, std::string out, std::string suffix)
        : ShotCamera(engine, std::move(out), std::move(suffix), "", "feel_shots") {}
    // The race of that course, its flyover cut short, the countdown run: the car drives.
    RaceDirector& Race(const std::string& course, bool start = true) {
        CourseHandler::Instance().currentCourse = course;
        SceneSwitcher::Instance().SwitchToCourse(course);
        Frames(5);
        RaceDirector* director = RaceDirector::Instance();
        director->InterruptFlyover();
        for (int i = 0; i < 600 && director->carState != State::AwaitingPlayerStart; ++i) Frames(1);
        Frames(5);
        if (start) {
            director->OnStartStopButtonPressed();
            for (int i = 0; i < 600 && director->carState != State::Driving; ++i) Frames(1);
        }
        return *director;
    }
    void UntilOver(RaceDirector& director, int frames) {
        for (int i = 0; i < frames && director.carState == State::Driving; ++i) Frames(1);
        Frames(60);  // the panel has slid in
    }
};

// The recorded lap, every input at its distance from the green light; a picture at each stop
// (shoot), or up to the stop numbered stopAt, where the car is left standing.
void DriveAndShootTheStops(Photographer& camera, RaceDirector& director, const RaceReplay& lap, bool shoot = true,
                           int stopAt = 0) {
    const ReplayEvent* green = lap.Find(ReplayEvent::Kind::Green);
    int stops = 0;
    int64_t late = 0;
    for (const ReplayEvent& e : lap.events) {
        if (e.step <= green->step || !ReplayEvent::IsInput(e.kind)) continue;
        const int64_t due = *director.GreenLightStep() + (e.step - green->step) + late;
        while (director.FixedStepCount() < due) camera.Frames(1);
        switch (e.kind) {
            case ReplayEvent::Kind::Stop:
                director.RequestStop();
                if (++stops == stopAt) return;
                break;
            case ReplayEvent::Kind::Steer:
                director.SteerTo(e.value);
                if (!shoot) break;
                camera.Frames(40);
                camera.Shoot("palm-island-1-stop-" + std::to_string(stops));
                break;
            case ReplayEvent::Kind::Go:
                late += director.FixedStepCount() - due;
                director.RequestRestart();
                break;
            default: break;
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    test::ShotSession session;
    if (!test::OpenShotSession("feel_shots", argc, argv, session)) return 2;
    std::string error;
    Engine engine(*session.backend);
    GameSetup::Install(engine);
    if (!GameSetup::Start(engine, CommandLine{}, error)) {
        std::fprintf(stderr, "feel_shots: %s\n", error.c_str());
        return 1;
    }
    Photographer camera(engine, session.out, session.Suffix());
    camera.Frames(30);

    // Finished: the recorded lap, a picture at every stop on the way.
    const RaceReplay lap = RaceReplay::Load(std::string(ARC_SOURCE_DIR) + "/tests/race/replays/palm-island-1-all-flags.replay");
    RaceDirector* director = &camera.Race(lap.course);
    DriveAndShootTheStops(camera, *director, lap);
    camera.UntilOver(*director, 3000);
    camera.Frames(120);  // the reward popup comes over the panel; its OK closes it
    camera.Shoot("result-finished-reward");
    if (GameObject* popup = engine.GetWorld().Find("PopupReward"))
        if (GameObject* ok = popup->FindInSubtree("OkButton")) ok->GetComponent<Button>()->Press();
    camera.Frames(60);
    camera.Shoot("result-finished");

    // Crashed: straight on from the start until something is in the way.
    director = &camera.Race(lap.course);
    camera.UntilOver(*director, 3000);
    camera.Shoot("result-crashed");

    // Out of turns: on the lap's way to its sixth stop, where the sand is open, every turn used
    // at once, the last on the tightest circle.
    director = &camera.Race(lap.course);
    DriveAndShootTheStops(camera, *director, lap, false, OUT_OF_TURNS_STOP);
    while (director->turnsLeft > 0) {
        director->SteerTo(director->turnsLeft == 1 ? OUT_OF_TURNS_STEER : 0.0f);
        director->RequestRestart();
        camera.Frames(1);
        if (director->turnsLeft > 0) director->RequestStop();
    }
    camera.UntilOver(*director, 360);
    if (GameObject* headline = engine.GetWorld().Find("ResultHeadline"))
        if (const Text* text = headline->GetComponent<Text>(); text && director->carState != State::Driving)
            std::fprintf(stderr, "feel_shots: the out-of-turns race ended: %s\n", text->text.c_str());
    camera.Shoot("result-out-of-turns");

    // Quit, with the car stopped.
    director = &camera.Race(lap.course);
    camera.Frames(30);
    director->RequestStop();
    camera.Frames(5);
    director->OnBackButtonPressed();
    camera.Frames(5);
    if (GameObject* question = engine.GetWorld().Find("QuitRacePopup"))
        if (GameObject* yes = question->FindInSubtree("YesButton")) yes->GetComponent<Button>()->Press();
    camera.Frames(60);
    camera.Shoot("result-quit");

    // The largest course, zoomed out as far as the button goes, waiting at the start.
    director = &camera.Race("Misty Mountains 1", false);
    for (int press = 0; press < 10; ++press) {
        director->OnZoomOutButtonPressed();
        camera.Frames(70);
    }
    camera.Shoot("misty-mountains-1-zoomed-out");
    std::filesystem::remove_all(session.scratch);
    return 0;
}
