// Pictures of the championship race, for looking at (not a test; run by hand under Xvfb):
//
//   championship_race_shots OUT_FOLDER [language-english|language-swedish] [WIDTHxHEIGHT]
//
// writes OUT_FOLDER/championship-race-<state>-<language>-<width>x<height>.png: the heat's title
// over the flyover, the start button waiting, the car driving and stopped with the arrow, the
// quit question, and in the final the computer drivers' times counted up before the player's
// heat and the start with the best time so far.
#include <cstdio>
#include <string>

#include "../ShotSession.h"
#include "GameSetup.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipHeatReplay.h"
#include "championship/ChampionshipRaceDirector.h"
#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "shell/SceneSwitcher.h"

using namespace arc;

namespace {
using State = ChampionshipRaceDirector::CarState;

class Photographer : public test::ShotCamera {
public:
    Photographer(Engine& engine, std::string out, std::string suffix)
        : ShotCamera(engine, std::move(out), std::move(suffix), "championship-race-", "championship_race_shots") {}
    // The heat of that event, loaded as the hub loads it.
    ChampionshipRaceDirector* Heat(int heat, float qualifying = -1.0f) {
        std::string error;
        if (!ChampionshipHeatReplay::PrepareHeat({"1", 1, heat, qualifying}, error)) std::fprintf(stderr, "%s\n", error.c_str());
        SceneSwitcher::Instance().SwitchToChampionshipCourse(ChampionshipHandler::Instance().GetCurrentChampionshipCourseData()->scenePath);
        Frames(3);
        return ChampionshipRaceDirector::Instance();
    }
    void Until(ChampionshipRaceDirector* director, State state) {
        for (int i = 0; i < 3000 && director->carState != state; ++i) Frames(1);
    }
};
}  // namespace

int main(int argc, char** argv) {
    test::ShotSession session;
    if (!test::OpenShotSession("championship_race_shots", argc, argv, session)) return 2;
    std::string error;
    Engine engine(*session.backend);
    GameSetup::Install(engine);
    CommandLine commandLine;
    commandLine.scene = "Championship";
    if (!GameSetup::Start(engine, commandLine, error)) {
        std::fprintf(stderr, "championship_race_shots: %s\n", error.c_str());
        return 1;
    }
    Photographer camera(engine, session.out, session.Suffix());

    ChampionshipRaceDirector* director = camera.Heat(1);
    camera.Frames(40);
    camera.Shoot("title");
    director->InterruptFlyover();
    camera.Until(director, State::AwaitingPlayerStart);
    camera.Frames(20);
    camera.Shoot("awaiting-start");
    director->PressStartIfAwaiting();
    camera.Until(director, State::Driving);
    camera.Frames(120);
    camera.Shoot("driving");
    director->RequestStop();
    camera.Frames(5);
    director->SteerTo(0.45f);
    camera.Frames(3);
    camera.Shoot("stopped");
    director->OnBackButtonPressed();
    camera.Frames(10);
    camera.Shoot("quit-question");
    director->OnQuitRaceDeclined();
    camera.Frames(2);

    // The final, the player fourth in qualifying: three drivers start before.
    const auto championship = ChampionshipHandler::Instance().GetChampionshipDataFromId("1");
    const float fourth = championship->GetCourseDataByNumber(1)->idealDriverTimesQual.at(4) * 1.02f;
    director = camera.Heat(4, fourth);
    director->InterruptFlyover();
    camera.Until(director, State::PrePlayerResults);
    camera.Frames(120);
    camera.Shoot("final-others-before");
    director->InterruptFlyover();
    camera.Frames(20);
    camera.Shoot("final-awaiting-start");
    std::filesystem::remove_all(session.scratch);
    return 0;
}
