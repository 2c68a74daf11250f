// The challenge race scene "Race" as the game loads it: with a course scene on top, every object
// the race director and the result panel find by name, the templates the director makes, and a
// layout that keeps the controls big, off the screen's edges and above the input surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "courses/CourseHandler.h"
#include "courses/ResultHandler.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/WorldDrawing.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/UiSystem.h"
#include "presentation/Language.h"
#include "presentation/PresentationComponents.h"
#include "race/ArrowHandler.h"
#include "race/CarBehaviour.h"
#include "race/CarFollower.h"
#include "race/CourseFlyoverHandler.h"
#include "race/HandSwipeController.h"
#include "race/InputChecker.h"
#include "race/RaceCameraComponents.h"
#include "race/RaceCarComponents.h"
#include "race/RaceDirector.h"
#include "race/RaceDirectorComponents.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/RaceDisplayComponents.h"
#include "race/StartingLightController.h"
#include "race/TurnsLeftController.h"
#include "race/UiTimer.h"

namespace arc {
namespace {

// Loads the real "Race" scene and a tiny course scene into a headless engine, runs one frame, and
// then checks the result from outside: objects are looked up by name, templates are instantiated,
// canvas rectangles measured, taps raycast and input queued. The fixture repeats that loading for
// each test and afterwards resets the process-wide services it set up. The order matters:
// component types are registered and the course is chosen before the scenes load, and the course
// scene goes on top of the race scene.
void RegisterRaceSceneComponents() {
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterPresentationComponents();
    RegisterRaceDisplayComponents();
    RegisterRaceCameraComponents();
    RegisterRaceCarComponents();
    RegisterRaceDirectorComponents();
}

// One course, chosen for the race, with a camera setting and a flyover point (so the race opens
// with a flyover), and its scene: the smallest one, with the two groups the director thins out.
const char* CATALOGUE = R"(<courses><course>
  <name>Test 1</name><number>1</number><scenePath>test-course</scenePath><maxTurns>5</maxTurns>
  <car startX="2" startY="-3" startRotation="90"/>
  <cameraSetting startX="2" startY="-3" minX="-40" minY="-40" maxX="40" maxY="40"/>
  <flyoverPoints><point x="20" y="20"/></flyoverPoints>
  <gameObjects flags="FlagsA" finishline="FinishLineA"/>
</course></courses>)";

// The names "FlagsA" and "FinishLineA" must match the gameObjects entry in CATALOGUE. "FlagsB" is
// the one group here that the course does not name.
const char* COURSE = R"(<scene>
  <object name="Flags"><object name="FlagsA"/><object name="FlagsB"/></object>
  <object name="FinishLines"><object name="FinishLineA"/></object>
</scene>)";

class RaceSceneTest : public ::testing::Test {
protected:
    // The static services are reset before the engine exists, so nothing a previous test left
    // behind is seen while the scenes load.
    void SetUp() override {
        Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_DATA_DIR);
        Resources::Clear();
        Language::Reset();
        RegisterRaceSceneComponents();
        Time::Reset();
        Input::State() = InputState{};
        Screen::SetWindowPixelSize(540, 960);
        RaceDirectorSwitcher::Reset();
        // "Test 1" has to equal the name in CATALOGUE, because the current course is chosen by
        // name and not by number.
        CourseHandler::InstallFrom(CATALOGUE).currentCourse = "Test 1";
        CourseFlyoverHandler::Reset();
        Debug::SetQuietBelow(LogLevel::Error);
        engine = std::make_unique<Engine>(backend);
        ui = &InstallUi(*engine);
        // The library key is the scenePath of the catalogue entry. The document must be added
        // before the load by that same name two lines below.
        world().Library().AddDocument("test-course", COURSE);
        world().LoadSceneNow("Race", false);
        world().LoadSceneNow("test-course", true);
        // One frame runs before each test body. The input test relies on it: it asserts that the
        // director is already in CourseOverview before it sends anything.
        engine->RunOneFrame(1.0f / 60.0f);
    }
    // The engine goes first, so the scene's objects are destroyed while the services they may use
    // are still set up; only then are those reset. The log level returns to Info because SetUp
    // raised it for the whole process.
    void TearDown() override {
        engine.reset();
        Resources::Clear();
        Language::Reset();
        RaceDirectorSwitcher::Reset();
        CourseHandler::Reset();
        CourseFlyoverHandler::Reset();
        Input::State() = InputState{};
        Debug::SetQuietBelow(LogLevel::Info);
    }

    World& world() { return engine->GetWorld(); }
    // Throws instead of returning null, which lets it hand out a reference. GoogleTest turns the
    // exception into a failure of that test, with the missing name in its message.
    GameObject& Find(const std::string& name) {
        GameObject* o = world().Find(name);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }
    // Builds the rectangle from corners 0 and 2, taken as opposite ones. The minimum and the
    // absolute difference make their order irrelevant: (300, 200) and (100, 50) give x 100, y 50,
    // width 200, height 150. Two corners describe the outline only while the object is not
    // rotated, and the object must have a RectTransform.
    static Rect CanvasRect(const GameObject& o) {
        Vec2 c[4];
        o.rectTransform()->WorldCorners(c);
        return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::fabs(c[2].x - c[0].x), std::fabs(c[2].y - c[0].y)};
    }
    static Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    // Declared before the engine that is built on it, so it is destroyed after it. The input test
    // also changes it once the engine is running.
    HeadlessBackend backend;
    std::unique_ptr<Engine> engine;
    // Points at what InstallUi returned; the fixture does not own it.
    UiSystem* ui = nullptr;
};

// Its signature fits NamedObject::isRight, so Has<Button> can stand in the table below without a
// lambda.
template <class T>
bool Has(const GameObject& o) {
    return o.GetComponent<T>() != nullptr;
}

// The count is compared first, so a missing child yields false instead of an index past the end:
// with one child, index 1 fails at 1 > 1. Only the direct child itself is looked at, not what lies
// below it.
template <class T>
bool ChildHas(const GameObject& o, size_t index) {
    return o.ChildCount() > index && o.Child(index)->GetComponent<T>() != nullptr;
}

struct NamedObject {
    const char* name;
    std::function<bool(const GameObject&)> isRight;  // null: being there is enough
};

// Child positions are part of what is checked, not just presence: the stop/start button needs its
// image at index 1, the look-around button at index 0, and the car its shadow sprite at index 1.
// Reordering children in the scene therefore breaks this test even when all names stay.
// "ChallengeSummary" must start without children.
TEST_F(RaceSceneTest, EveryObjectTheDirectorAndTheResultPanelFindByNameIsThere) {
    const NamedObject objects[] = {
        {"StatusPanel", nullptr},
        {"ButtonPanel", nullptr},
        {"ResultPanel", [](const GameObject& o) { return Has<ResultHandler>(o) && o.ChildCount() > 0; }},
        {"StopStartButton",
         [](const GameObject& o) { return Has<Button>(o) && ChildHas<Image>(o, 1) && o.GetComponentInChildren<Text>(true); }},
        {"LookAroundButton", [](const GameObject& o) { return Has<Button>(o) && ChildHas<Image>(o, 0); }},
        {"ZoomInButton", Has<Button>},
        {"ZoomOutButton", Has<Button>},
        {"TurnsLeftText", [](const GameObject& o) { return Has<Text>(o) && Has<TurnsLeftController>(o); }},
        {"FlagsCollectedText", Has<Text>},
        {"TimerText", [](const GameObject& o) { return Has<Text>(o) && Has<UiTimer>(o); }},
        {"DirectionArrow", [](const GameObject& o) { return Has<ArrowHandler>(o) && o.Parent() && o.Parent()->Name() == "Car"; }},
        {"SwipeHand", Has<HandSwipeController>},
        {"Flags", nullptr},
        {"FinishLines", nullptr},
        {"Canvas", [](const GameObject& o) { return Has<Canvas>(o) && !o.Parent(); }},
        {"EyeImage", [](const GameObject& o) { return Has<Image>(o) && !o.GetComponent<Image>()->raycastTarget; }},
        {"Car",
         [](const GameObject& o) {
             // The order of the conditions matters: ChildHas proves that child 1 exists and has a
             // SpriteRenderer before the last condition reads its sprite.
             return Has<CarBehaviour>(o) && Has<Rigidbody2D>(o) && Has<Collider2D>(o) && ChildHas<SpriteRenderer>(o, 1) &&
                    o.Child(1)->GetComponent<SpriteRenderer>()->sprite->name == "car-shadow";
         }},
        {"Main Camera", [](const GameObject& o) { return Has<Camera>(o) && Has<CarFollower>(o); }},
        {"RaceDirector", Has<RaceDirector>},
        {"InputSurface", [](const GameObject& o) { return Has<InputChecker>(o) && o.GetComponent<Image>()->raycastTarget; }},
        // the result panel's labels
        {"CourseNumberText", Has<Text>},
        {"CourseNameText", Has<Text>},
        {"ResultSummary", nullptr},
        {"LapTimeText", Has<Text>},
        {"LapTurnsText", Has<Text>},
        {"LapFlagsText", Has<Text>},
        {"BestTimeText", Has<Text>},
        {"FewestTurnsText", Has<Text>},
        {"ChallengeSummary", [](const GameObject& o) { return o.ChildCount() == 0; }},
        {"LeaderboardSummary", nullptr},
        {"SignInHint", Has<Text>},
        {"ScorePanel", nullptr},
        {"TopTimeText", Has<Text>},
        {"RankText", Has<Text>},
        {"PlayerTimeText", Has<Text>},
    };
    for (const NamedObject& o : objects) {
        const GameObject* found = world().Find(o.name);
        // A missing object ends the test here, because the check below dereferences it. A failed
        // check on an object that exists is only noted, and the loop goes on.
        ASSERT_NE(found, nullptr) << o.name;
        if (o.isRight) {
            EXPECT_TRUE(o.isRight(*found)) << o.name;
        }
    }
    // The lookup above searches the whole world, so it would also accept these groups elsewhere.
    // This makes sure they lie below the result panel.
    for (const char* below : {"ResultSummary", "ChallengeSummary", "LeaderboardSummary"})
        EXPECT_NE(Find("ResultPanel").FindInSubtree(below), nullptr) << below;
}

TEST_F(RaceSceneTest, TheTemplatesTheDirectorAndTheResultPanelMakeHaveTheirPartsInPlace) {
    GameObject* canvas = &Find("Canvas");
    // Instances go under the canvas, as children of a real parent, and not loose into the world.
    auto make = [&](const char* name) { return world().Instantiate(world().Library().LoadTemplate(name), canvas); };

    GameObject* light = make("templates/race/StartingLight");
    // The name comes from the template's root object, "StartLightPanel", plus the "(Clone)"
    // suffix, and not from the template's path, which ends in "StartingLight". Renaming the root
    // would break a lookup by this name.
    EXPECT_EQ(light->Name(), "StartLightPanel(Clone)") << "the name the director destroys on a quit";
    EXPECT_TRUE(Has<Image>(*light) && Has<StartingLightController>(*light));
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(ChildHas<Image>(*light, i)) << "lamp " << i;

    GameObject* quit = make("templates/race/QuitRacePopup");
    EXPECT_NE(quit->FindInSubtree("YesButton")->GetComponent<Button>(), nullptr);
    EXPECT_NE(quit->FindInSubtree("NoButton")->GetComponent<Button>(), nullptr);

    // The popup is addressed by position: child 0 is the panel, and in it child 2 is the message
    // and child 3 holds the two button slots, action first and close second.
    const GameObject* panel = make("templates/race/OutOfTicketsPopup")->Child(0);
    EXPECT_TRUE(ChildHas<Text>(*panel, 2)) << "the message";
    const GameObject* buttons = panel->Child(3);
    EXPECT_NE(buttons->Child(0)->GetComponentInChildren<Button>(), nullptr) << "the action button";
    EXPECT_NE(buttons->Child(1)->GetComponentInChildren<Button>(), nullptr) << "the close button";

    // The row goes where the results put it, below "ChallengeSummary", with its icon at index 0
    // and its sentence at index 1.
    const GameObject* row = world().Instantiate(world().Library().LoadTemplate("templates/race/ResultRow"), &Find("ChallengeSummary"));
    EXPECT_TRUE(ChildHas<Image>(*row, 0) && ChildHas<Text>(*row, 1));
    EXPECT_FALSE(Has<Image>(*row) || Has<Text>(*row)) << "the row's first image and label are its icon and sentence";
}

TEST_F(RaceSceneTest, ControlsAreThumbSizedAndKeepOffTheScreensEdges) {
    constexpr float MARGIN = 40.0f;
    for (const char* name : {"BackButton", "LookAroundButton", "StopStartButton", "ZoomOutButton", "ZoomInButton"}) {
        const Rect r = CanvasRect(Find(name));
        // The shorter side decides, so a button of 300 by 140 fails although it is wide enough.
        EXPECT_GE(std::min(r.width, r.height), 150.0f) << name;
    }
    for (const char* group : {"StatusPanel", "ButtonPanel"}) {
        std::vector<Graphic*> graphics;
        // Measures each graphic below the panel and not the panel's own rectangle, so a label or
        // icon that sticks out of its panel is caught too.
        Find(group).GetComponentsInChildren<Graphic>(graphics, true);
        for (Graphic* g : graphics) {
            const Rect r = CanvasRect(g->gameObject());
            // The 0.01 allows for rounding in the corner arithmetic: a graphic at 39.995 passes,
            // one at 39.9 does not.
            EXPECT_GE(r.x, MARGIN - 0.01f) << g->gameObject().Name();
            EXPECT_GE(r.y, MARGIN - 0.01f) << g->gameObject().Name();
            EXPECT_LE(r.x + r.width, Screen::CANVAS_WIDTH - MARGIN + 0.01f) << g->gameObject().Name();
            EXPECT_LE(r.y + r.height, Screen::CANVAS_HEIGHT - MARGIN + 0.01f) << g->gameObject().Name();
        }
    }
}

TEST_F(RaceSceneTest, TapsOnTheRaceAndThePanelsReachTheInputSurfaceAndTapsOnButtonsTheButtons) {
    GameObject* surface = &Find("InputSurface");
    EXPECT_EQ(ui->Raycast({540, 960}), surface) << "the middle of the race";
    // The label's centre is used, so the label itself must let the tap through to the surface as
    // well.
    EXPECT_EQ(ui->Raycast(Centre(CanvasRect(Find("TurnsLeftText")))), surface) << "the status panel";
    // The hit has to be the button object itself. An icon or label inside the button that took the
    // tap in its place would fail the comparison.
    for (const char* name : {"BackButton", "LookAroundButton", "StopStartButton", "ZoomOutButton", "ZoomInButton"})
        EXPECT_EQ(ui->Raycast(Centre(CanvasRect(Find(name)))), &Find(name)) << name;
}

// The input surface and the keyboard path, end to end: during the flyover a tap anywhere on the
// race, or the "Stop" key of a desktop player, asks the director to cut the flyover short.
class RaceSceneInputTest : public RaceSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RaceSceneInputTest, ATapOrTheStopKeyDuringTheFlyoverReachesTheDirector) {
    const bool touch = GetParam();
    RaceDirector* director = RaceDirector::Instance();
    ASSERT_NE(director, nullptr);
    ASSERT_EQ(director->carState, RaceDirector::CarState::CourseOverview);
    // The flag must be down beforehand, or the final check would pass without any input having
    // arrived.
    ASSERT_FALSE(director->shouldInterruptFlyover);
    backend.touchSupported = touch;
    // The lambda captures the parameter by value, since it is queued here and does not depend on
    // this scope when it runs.
    backend.Queue([touch](InputState& s) {
        if (touch) s.FingerDown(1, {540, 960});
        else s.KeyDown(Key::Space);
    });
    // A single frame has to carry the input all the way to the director; a delay of one frame
    // would fail the test.
    engine->RunOneFrame(1.0f / 60.0f);
    EXPECT_TRUE(director->shouldInterruptFlyover);
}

// The name generator makes the cases end in "Tap" and "StopKey" where GoogleTest would otherwise
// number them 0 and 1.
INSTANTIATE_TEST_SUITE_P(TapAndKey, RaceSceneInputTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tap" : "StopKey"; });

}  // namespace
}  // namespace arc
