// Pictures of every championship screen, for looking at (not a test; run by hand under Xvfb):
//
//   championship_shots OUT_FOLDER [language-english|language-swedish] [WIDTHxHEIGHT]
//
// writes OUT_FOLDER/championship-<state>-<language>-<width>x<height>.png. The game runs on a
// scratch data folder with the game's catalogue and seeded computer times: the hub at the first
// event (with its help, the out-of-tickets offer, the race details and the championship
// details), a crashed qualifying heat and final in the real race with their result screens and
// the standings panel, the hub in the third event ahead of an earlier run, the heat result screens, the
// points view and the standings panel with the podium reward over the race scene's canvas (the
// hub's canvas here), the standings scene and its history, the selection with its question and its locked
// message, and the hub of a finished championship.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "../ShotSession.h"
#include "GameSetup.h"
#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "championship/ChampionshipRaceDirector.h"
#include "championship/ChampionshipRandom.h"
#include "championship/ChampionshipSceneHandler.h"
#include "championship/ChampionshipSelectionHandler.h"
#include "championship/FinalHeatResultHandler.h"
#include "championship/QualHeatResultHandler.h"
#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/SceneLibrary.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "player/SaveHandler.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/UiUtil.h"
#include "shell/SceneSwitcher.h"

using namespace arc;

namespace {
class Photographer : public test::ShotCamera {
public:
    Photographer(Engine& engine, std::string out, std::string suffix)
        : ShotCamera(engine, std::move(out), std::move(suffix), "championship-", "championship_shots", 2) {}
    void Open(const char* scene) {
        engine.GetWorld().LoadSceneNow(scene, false);
        Frames(20);
    }
    GameObject* OverCanvas(const char* templateName) {
        World& world = engine.GetWorld();
            GameObject* screen = world.Instantiate(world.Library().LoadTemplate(templateName), world.Find("Canvas"));
        UiUtil::RectTransformToFullscreen(*screen);
        return screen;
    }
};

// A heat in the real championship race, started and never stopped: the car leaves the circuit
// into an obstacle, and the heat's result screen opens over the race.
// circle: every turn used at once, the last on the tightest circle, until the heat ends as out
// of turns (or crashes, where the circle meets an obstacle).
void CrashedHeat(Engine& engine, Photographer& camera, bool circle = false) {
    const ChampionshipCourseData* course = ChampionshipHandler::Instance().GetCurrentChampionshipCourseData();
    if (ChampionshipHandler::Instance().GetCurrentStatus().GetState() == ChampionshipStatus::ChampionshipState::QualHeat2)
        ChampionshipHandler::Instance().GetCurrentStatus().StartFinalHeat();
    SceneSwitcher::Instance().SwitchToChampionshipCourse(course->scenePath);
    camera.Frames(3);
    for (int i = 0; i < 3000; ++i) {
        ChampionshipRaceDirector* director = ChampionshipRaceDirector::Instance();
        if (director && director->HasRegisteredResult()) break;
        if (director && director->IsBeforeStartButton()) director->InterruptFlyover();
        if (director) director->PressStartIfAwaiting();
        if (circle && director && director->carState == ChampionshipRaceDirector::CarState::Driving && director->turnsLeft > 0) {
            director->RequestStop();
            if (director->turnsLeft == 1) director->SteerTo(-1.0f);
            director->RequestRestart();
        }
        camera.Frames(1);
    }
    for (int i = 0; i < 4000 && !engine.GetWorld().Find("QualHeatResult") && !engine.GetWorld().Find("FinalHeatResult"); ++i) {
        if (ChampionshipRaceDirector* director = ChampionshipRaceDirector::Instance()) director->InterruptFlyover();
        camera.Frames(1);
    }
    camera.Frames(30);
}

ChampionshipStatus& Status() { return ChampionshipHandler::Instance().GetCurrentStatus(); }
const ChampionshipData& Championship() { return *ChampionshipHandler::Instance().GetCurrentChampionshipData(); }

// One qualifying heat of the current event, a little slower than the third-best ideal time.
ChampionshipEvent& Qualify() {
    ChampionshipEvent& event = *ChampionshipHandler::Instance().GetCurrentEvent();
    event.GenerateDriverQualifyingResults(Championship());
    const ChampionshipCourseData* course = Championship().GetCourseDataByNumber(Status().GetCurrentEventNumber());
    Status().RegisterQualifyingTime(course->idealDriverTimesQual.at(3) * 1.01f);
    return event;
}

// The rest of the event: the final a little slower than the second-best ideal final.
float Final(ChampionshipEvent& event) {
    Status().StartFinalHeat();
    event.GenerateDriverFinalResults(Championship());
    const float time = Championship().GetCourseDataByNumber(event.id)->idealDriverTimesFinal.at(2) * 1.005f;
    Status().ReportFinalHeatTime(time, true, true);
    Status().StartNextEvent(Championship());
    return time;
}
}  // namespace

int main(int argc, char** argv) {
    test::ShotSession session;
    if (!test::OpenShotSession("championship_shots", argc, argv, session)) return 2;
    std::string error;
    Engine engine(*session.backend);
    GameSetup::Install(engine);
    CommandLine commandLine;
    commandLine.scene = "Championship";
    if (!GameSetup::Start(engine, commandLine, error)) {
        std::fprintf(stderr, "championship_shots: %s\n", error.c_str());
        return 1;
    }
    ChampionshipHandler::Instance().SetRandom(std::make_unique<SeededChampionshipRandom>(5));
    SaveHandler::Instance().GetSaveData().diamondsCount = 45;
    Photographer camera(engine, session.out, session.Suffix());

    // A new player's standings: no earlier championship in the history yet.
    camera.Open("ChampionshipStandings");
    if (GameObject* content = engine.GetWorld().Find("StandingsContent")) {
        content->rectTransform()->anchoredPosition = {0.0f, 1100.0f};
        camera.Frames(5);
        camera.Shoot("standings-history-empty");
    }
    camera.Open("Championship");
    camera.Shoot("hub");
    camera.Press("InfoButton");
    camera.Frames(10);
    camera.Shoot("hub-help");
    for (int page = 1; page < ChampionshipSceneHandler::TUTORIAL_PAGES; ++page) camera.Press("NextButton");
    camera.Shoot("hub-help-last");
    camera.Press("NextButton");
    camera.Press("RaceMenuButton");
    camera.Frames(10);
    camera.Shoot("race-details");
    camera.Press("DetailsBackButton");
    camera.Press("ChampionshipDetailsButton");
    camera.Frames(10);
    camera.Shoot("championship-details");
    camera.Press("InfoBackButton");
    SaveHandler::Instance().GetSaveData().ticketCareerCount = 0;
    SaveHandler::Instance().GetSaveData().ticketCareerFreeCount = 0;
    camera.Open("Championship");
    camera.Press("RaceActionButton");
    camera.Frames(10);
    camera.Shoot("hub-out-of-tickets");
    SaveHandler::Instance().GetSaveData().ticketCareerFreeCount = 5;

    // A crashed qualifying heat and a crashed final in the real race.
    CrashedHeat(engine, camera);
    camera.Shoot("race-qualifying-crashed");
    CrashedHeat(engine, camera);
    camera.Shoot("race-final-crashed");
    if (GameObject* screen = engine.GetWorld().Find("FinalHeatResult")) screen->GetComponent<FinalHeatResultHandler>()->OnNextButton();
    camera.Frames(2);
    if (GameObject* screen = engine.GetWorld().Find("FinalHeatResult")) screen->GetComponent<FinalHeatResultHandler>()->OnNextButton();
    camera.Frames(10);
    camera.Shoot("race-standings-panel");
    // A qualifying heat that ends on its last circle, in a championship started anew for it.
    ChampionshipHandler::Instance().ArchiveAndStartNew("1");
    CrashedHeat(engine, camera, true);
    camera.Shoot("race-qualifying-out-of-turns");
    ChampionshipHandler::Instance().ArchiveAndStartNew("1");

    // The qualifying heat's result screen, then the race details after it.
    ChampionshipEvent& first = Qualify();
    camera.Open("Championship");
    camera.OverCanvas("templates/championship/QualHeatResult")
        ->GetComponent<QualHeatResultHandler>()
        ->ShowQualificationResult(1, first.GetQualHeat1Result(), first);
    camera.Frames(20);
    camera.Shoot("qualifying-result");
    camera.Open("Championship");
    camera.Shoot("hub-after-qualifying");
    camera.Press("RaceMenuButton");
    camera.Frames(10);
    camera.Shoot("race-details-after-qualifying");

    // The final heat's result, its points and the standings panel.
    const float finalTime = Final(first);
    camera.Open("Championship");
    auto* finalScreen = camera.OverCanvas("templates/championship/FinalHeatResult")->GetComponent<FinalHeatResultHandler>();
    finalScreen->ShowResult(finalTime, first);
    camera.Frames(20);
    camera.Shoot("final-result");
    finalScreen->OnNextButton();
    camera.Frames(5);
    camera.Shoot("final-result-points");
    finalScreen->OnNextButton();
    camera.Frames(10);
    camera.Shoot("standings-panel");

    // An earlier run of the whole championship, then the third event of a faster one.
    while (Status().GetState() != ChampionshipStatus::ChampionshipState::ChampionshipFinished) {
        Final(Qualify());
    }
    for (const auto& event : Status().GetEvents()) event->finalHeatResult += 1.5f;
    ChampionshipHandler::Instance().ArchiveAndStartNew("1");
    Final(Qualify());
    Final(Qualify());
    camera.Open("Championship");
    camera.Shoot("hub-third-event");
    camera.Open("ChampionshipStandings");
    camera.Shoot("standings");

    // The selection: its abort question and its locked message.
    SceneSwitcher::Instance().championshipBackScene = "Championship";
    camera.Open("ChampionshipSelection");
    camera.Shoot("selection");
    ChampionshipSelectionHandler::Instance()->OnChampionshipButtonPressed("1");
    camera.Frames(10);
    camera.Shoot("selection-abort-question");
    camera.Press("NoButton");
    ChampionshipSelectionHandler::Instance()->OnChampionshipButtonPressed("2");
    camera.Frames(10);
    camera.Shoot("selection-locked");

    // The end of the championship: the standings panel with the podium reward, the hub after it.
    while (Status().GetState() != ChampionshipStatus::ChampionshipState::ChampionshipFinished) Final(Qualify());
    camera.Open("Championship");
    camera.OverCanvas("templates/championship/StandingsPanel");
    camera.Frames(70);
    camera.Shoot("standings-panel-podium");
    camera.Open("Championship");
    camera.Shoot("hub-finished");
    camera.Open("ChampionshipStandings");
    camera.Shoot("standings-finished");
    // Its history, further down the scroll view.
    if (GameObject* content = engine.GetWorld().Find("StandingsContent")) {
        content->rectTransform()->anchoredPosition = {0.0f, 1100.0f};
        camera.Frames(5);
        camera.Shoot("standings-history");
    }
    std::filesystem::remove_all(session.scratch);
    return 0;
}
