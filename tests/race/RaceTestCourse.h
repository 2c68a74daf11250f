#pragma once
// A small race world for the director and replay tests: the real race scene "Race" with a
// straight test course on top, and a catalogue of courses on it that differ only in number,
// turns and heading.
//
// The course scene: the car starts at (0, 0); heading up it passes the flag of "FlagsA" at
// y = 6 and reaches "FinishA" at y = 15 (3 s at speed 5); "FlagsB" and "FinishB" lie on the way
// but are not the course's, so the director switches them off. Heading down (Crash courses) the
// car hits the wall at y = -3 in under half a second.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "courses/CourseHandler.h"
#include "courses/ResultHandler.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/ui/UiRegistry.h"
#include "presentation/Language.h"
#include "presentation/PresentationComponents.h"
#include "race/CourseFlyoverHandler.h"
#include "race/RaceCameraComponents.h"
#include "race/RaceCarComponents.h"
#include "race/RaceDirector.h"
#include "race/RaceDirectorComponents.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/RaceDisplayComponents.h"
#include "race/RaceHeadless.h"

namespace arc::test {

inline void RegisterRaceWorld() {
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterPresentationComponents();
    RegisterRaceCarComponents();
    RegisterRaceCameraComponents();
    RegisterRaceDisplayComponents();
    RegisterRaceDirectorComponents();
}

inline std::string TestCourse(const std::string& name, int number, int maxTurns, int rotation) {
    return "<course><name>" + name + "</name><number>" + std::to_string(number) +
           "</number><scenePath>test/straight</scenePath><maxTurns>" + std::to_string(maxTurns) +
           "</maxTurns><car speed=\"5\" startX=\"0\" startY=\"0\" startRotation=\"" + std::to_string(rotation) +
           "\"/><cameraSetting startX=\"0\" startY=\"2\" minX=\"-60\" minY=\"-60\" maxX=\"60\" maxY=\"60\"/>"
           "<flyoverPoints><point x=\"0\" y=\"8\"/></flyoverPoints><gameObjects flags=\"FlagsA\" finishline=\"FinishA\"/>"
           "<challenges><challenge id=\"FAST\" time=\"5\"/><challenge id=\"FLAG\" flags=\"1\"/>"
           "<challenge id=\"STRAIGHT\" turns=\"0\"/></challenges></course>";
}

// A course that names its midway gate: the finish line counts only after the car passed it.
inline std::string GatedCourse(const std::string& name, const std::string& gate) {
    std::string course = TestCourse(name, 1, 3, 0);
    const std::string finish = "finishline=\"FinishA\"";
    course.replace(course.find(finish), finish.size(), finish + " midwayPoint=\"" + gate + "\"");
    return course;
}

inline std::string TestCatalogue() {
    return "<courses>" + TestCourse("Straight 1", 1, 3, 0) + TestCourse("Straight 2", 2, 3, 0) +
           TestCourse("Straight 3", 3, 3, 0) + TestCourse("Straight 4", 4, 3, 0) + TestCourse("One Turn 1", 1, 1, 0) +
           TestCourse("Crash 1", 1, 3, 180) + TestCourse("Crash 3", 3, 3, 180) + TestCourse("Crash 4", 4, 3, 180) +
           GatedCourse("Gated Early", "GateEarly") + GatedCourse("Gated Late", "GateLate") + "</courses>";
}

inline const char* STRAIGHT_SCENE = R"(<scene name="test/straight">
  <object name="Flags">
    <object name="FlagsA">
      <object name="FlagA" position="0 6">
        <SpriteRenderer sprite="flag-1"/><Collider2D size="1 1" isTrigger="true"/>
        <FlagController animationSprites="flag-1, flag-2"/>
      </object>
    </object>
    <object name="FlagsB">
      <object name="FlagB" position="0 3">
        <SpriteRenderer sprite="flag-1"/><Collider2D size="1 1" isTrigger="true"/>
        <FlagController animationSprites="flag-1, flag-2"/>
      </object>
    </object>
  </object>
  <object name="FinishLines">
    <object name="FinishA" position="0 15"><Collider2D size="40 1" isTrigger="true"/><FinishLine/></object>
    <object name="FinishB" position="0 4.5"><Collider2D size="40 1" isTrigger="true"/><FinishLine/></object>
  </object>
  <object name="MidwayPoints">
    <object name="GateEarly" position="0 10"><Collider2D size="40 1" isTrigger="true"/><MidwayPoint/></object>
    <object name="GateLate" position="0 20"><Collider2D size="40 1" isTrigger="true"/><MidwayPoint/></object>
  </object>
  <object name="Wall" position="0 -3"><Collider2D size="40 1"/><CrashCollider/></object>
</scene>)";

// Resources, component types and the process-wide race services, fresh for one test.
class RaceWorld {
public:
    explicit RaceWorld(const std::string& catalogue = TestCatalogue()) {
        Debug::SetQuietBelow(LogLevel::Error);
        Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_DATA_DIR);
        Language::Reset();
        RegisterRaceWorld();
        RaceDirectorSwitcher::Reset();
        CourseFlyoverHandler::Reset();
        if (!catalogue.empty()) CourseHandler::InstallFrom(catalogue);
        Screen::SetWindowPixelSize(540, 960);
        race = std::make_unique<HeadlessRace>();
        race->GetWorld().Library().AddDocument("test/straight", STRAIGHT_SCENE);
        race->GetWorld().Library().AddDocument("CourseSelector", "<scene name=\"CourseSelector\"/>");
    }
    ~RaceWorld() {
        race.reset();
        RaceDirectorSwitcher::Reset();
        CourseFlyoverHandler::Reset();
        CourseHandler::Reset();
        Language::Reset();
        Debug::SetQuietBelow(LogLevel::Info);
    }

    // Loads the race of that course; fails the test when it cannot.
    RaceDirector* Load(const std::string& course) {
        std::string error;
        if (!race->Load(course, error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        EnsureDirector();
        return race->Director();
    }

    std::unique_ptr<HeadlessRace> race;

    // Until the race scene carries its director, the tests put one where the scene says it goes.
    void EnsureDirector() {
        World& world = race->GetWorld();
        if (GameObject* panel = world.Find("ResultPanel"); panel && !panel->GetComponent<ResultHandler>()) {
            auto* result = panel->AddComponent<ResultHandler>();
            result->challengeRowTemplate = world.Library().LoadTemplate("templates/race/ResultRow");
            result->rewardPopupTemplate = world.Library().LoadTemplate("templates/PopupReward");
        }
        if (race->Director()) return;
        GameObject* host = world.Find("RaceDirector");
        if (!host) return;
        auto* director = host->AddComponent<RaceDirector>();
        SceneLibrary& library = world.Library();
        director->startingLightTemplate = library.LoadTemplate("templates/race/StartingLight");
        director->quitRacePopupTemplate = library.LoadTemplate("templates/race/QuitRacePopup");
        director->ticketPopupTemplate = library.LoadTemplate("templates/race/OutOfTicketsPopup");
        director->popupRewardTemplate = library.LoadTemplate("templates/PopupReward");
        director->popupGeneralMessageTemplate = library.LoadTemplate("templates/PopupMessage");
        race->Step();
    }
};

}  // namespace arc::test
