// Pictures of the screens a player meets on the way to a first race, for looking at (not a test;
// run by hand under Xvfb): the splash, the title while it reads the record, the title and its
// language picker, and a race of Palm Island 1 (the flyover, the car stopped with the arrow
// showing, the result panel with and without its reward popup).
//
//   game_shots OUT_FOLDER [language-english|language-swedish] [WIDTHxHEIGHT]
// writes OUT_FOLDER/<state>-<language>-<width>x<height>.png. The game runs on a scratch data
// folder; the lap is a recorded one (tests/race/replays), driven through the race director.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "../ShotSession.h"
#include "GameSetup.h"
#include "courses/CourseHandler.h"
#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/LocalGameServices.h"
#include "platform/ui/Button.h"
#include "player/SaveHandler.h"
#include "presentation/Language.h"
#include "race/RaceDirector.h"
#include "race/RaceReplay.h"
#include "shell/SceneSwitcher.h"
#include "shell/TitleHandler.h"

using namespace arc;

namespace {
class Photographer : public test::ShotCamera {
public:
    Photographer(Engine& engine, std::string out, std::string suffix)
        : ShotCamera(engine, std::move(out), std::move(suffix), "", "game_shots") {}
    std::string Screen() {
        World& world = engine.GetWorld();
        return world.SceneCount() > 1 ? world.SceneAt(1).Name() : std::string();
    }
};

// The recorded inputs after the green light, at their distance from it.
void Drive(Photographer& camera, const RaceReplay& lap, int shootAtStop) {
    const ReplayEvent* green = lap.Find(ReplayEvent::Kind::Green);
    int stops = 0;
    int64_t late = 0;  // the picture's frames delay the restart; the later inputs wait as long
    for (const ReplayEvent& e : lap.events) {
        if (e.step <= green->step || !ReplayEvent::IsInput(e.kind)) continue;
        RaceDirector* director = RaceDirector::Instance();
        const int64_t due = *director->GreenLightStep() + (e.step - green->step) + late;
        while (director->FixedStepCount() < due) camera.Frames(1);
        switch (e.kind) {
            case ReplayEvent::Kind::Stop: director->RequestStop(); break;
            case ReplayEvent::Kind::Steer:
                director->SteerTo(e.value);
                if (++stops == shootAtStop) {
                    camera.Frames(20);
                    camera.Shoot("race-stopped");
                }
                break;
            case ReplayEvent::Kind::Go:
                late += director->FixedStepCount() - due;
                director->RequestRestart();
                break;
            default: break;
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    test::ShotSession session;
    if (!test::OpenShotSession("game_shots", argc, argv, session)) return 2;
    // A slow sign-in, so that the title's loading indicator is there to see.
    LocalGameServices::Options slow;
    slow.folder = session.scratch + "/cloud";
    slow.latencyPumps = 60;
    GameServices::SetInstance(std::make_shared<LocalGameServices>(slow));

    std::string error;
    Engine engine(*session.backend);
    GameSetup::Install(engine);
    if (!GameSetup::Start(engine, CommandLine{}, error)) {
        std::fprintf(stderr, "game_shots: %s\n", error.c_str());
        return 1;
    }
    Photographer camera(engine, session.out, session.Suffix());
    camera.Frames(60);
    camera.Shoot("splash");
    for (int i = 0; i < 400 && camera.Screen() != "Title"; ++i) camera.Frames(1);
    camera.Frames(10);
    camera.Shoot("title-loading");
    for (int i = 0; i < 400 && !SaveHandler::Instance().IsInitialized(); ++i) camera.Frames(1);
    camera.Frames(10);
    camera.Shoot("title");
    camera.Press("FlagButton");
    camera.Frames(10);
    camera.Shoot("title-picker");
    camera.Press("CloseButton");

    const RaceReplay lap = RaceReplay::Load(std::string(ARC_SOURCE_DIR) + "/tests/race/replays/palm-island-1-all-flags.replay");
    CourseHandler::Instance().currentCourse = lap.course;
    SceneSwitcher::Instance().SwitchToCourse(lap.course);
    camera.Frames(90);
    camera.Shoot("race-flyover");
    RaceDirector* director = RaceDirector::Instance();
    director->InterruptFlyover();
    for (int i = 0; i < 600 && director->carState != RaceDirector::CarState::AwaitingPlayerStart; ++i) camera.Frames(1);
    camera.Frames(5);
    camera.Shoot("race-ready");
    director->OnStartStopButtonPressed();
    for (int i = 0; i < 600 && !director->GreenLightStep(); ++i) camera.Frames(1);
    Drive(camera, lap, 3);
    for (int i = 0; i < 3000 && director->carState != RaceDirector::CarState::Finished; ++i) camera.Frames(1);
    camera.Frames(90);
    camera.Shoot("race-result-reward");
    if (GameObject* popup = engine.GetWorld().Find("PopupReward"))
        if (GameObject* ok = popup->FindInSubtree("OkButton")) ok->GetComponent<Button>()->Press();
    camera.Frames(60);
    camera.Shoot("race-result");
    std::filesystem::remove_all(session.scratch);
    return 0;
}
