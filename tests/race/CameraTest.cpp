#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "../platform/TestWorld.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "race/ArrowHandler.h"
#include "platform/Screen.h"
#include "race/CarFollower.h"
#include "race/CourseFlyoverHandler.h"
#include "race/IRaceDirector.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {
namespace {

// At orthographic size 10 the view is 11.25 x 20 units; the inner rectangle reaches 3.9375 to
// either side and 8 up and down.
constexpr float SIZE = 10.0f;

// Course data under the test's control. The getters return copies of the current fields, so a
// change to them counts from the next time the follower asks; the event callbacks do nothing
// because no race runs here.
class CourseSettings : public IRaceDirector {
public:
    // Arguments are start x and y, then minX, minY, maxX and maxY.
    std::optional<CameraSetting> camera = CameraSetting(0, 0, -10, -20, 10, 20);
    CourseCarSetting car;
    void OnInputEvent() override {}
    void OnCrashedIntoObstacle() override {}
    void OnCrossedGoalLine() override {}
    CourseCarSetting GetCourseCarSetting() const override { return car; }
    std::optional<CameraSetting> GetCourseCameraSetting() const override { return camera; }
};

// Stands in for a race director: owns the camera sequences and the references they write.
class DirectorStandIn : public Component {
public:
    float cameraXPosAtStop = 0.0f;
    float cameraYPosAtStop = 0.0f;
    // The z of 7 is a marker: the follower writes x and y alone, and the tests expect the 7 to
    // survive.
    Vec3 arrowPositionAtStop{0.0f, 0.0f, 7.0f};
    // Read by the running flyover through a reference, so setting it later still takes effect. It
    // has to live as long as the sequence, which this same component runs.
    bool shouldInterruptFlyover = false;
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        RaceDirectorSwitcher::Reset();
        settings.car.startY = -3.0f;
        RaceDirectorSwitcher::Instance().SetDebugRace();
        // Registered before the follower is added, because the follower takes the camera start and
        // its offset from the car out of this course.
        RaceDirectorSwitcher::Instance().Register(RaceDirectorSwitcher::RaceType::Debug, &settings);
        t.world().CreateScene("Race");
        car = t.world().CreateObject("Car");
        car->transform().SetPosition({0.0f, -3.0f, 0.0f});
        GameObject* eye = t.world().CreateObject("Main Camera");
        eye->transform().SetPosition({5.0f, 5.0f, -10.0f});
        camera = eye->AddComponent<Camera>();
        camera->orthographicSize = SIZE;
        follower = eye->AddComponent<CarFollower>();
        follower->objectToFollow = car;
        director = t.world().CreateObject("Director")->AddComponent<DirectorStandIn>();
        t.Frame();
    }
    // The switcher was given a pointer to settings, which dies with the fixture, so it has to be
    // reset before that.
    void TearDown() override { RaceDirectorSwitcher::Reset(); }

    void SetBounds(float minX, float minY, float maxX, float maxY) {
        settings.camera = CameraSetting(0, 0, minX, minY, maxX, maxY);
    }
    void PutCameraAt(Vec2 p) { follower->transform().SetPosition({p.x, p.y, -10.0f}); }
    // The world point depends on the camera's present position and size, so place and zoom the
    // camera first.
    void PutCarAtViewport(Vec2 v) {
        const Vec3 w = camera->ViewportToWorldPoint({v.x, v.y, 0.0f});
        car->transform().SetPosition({w.x, w.y, 0.0f});
    }
    Vec2 Eye() const { return follower->transform().Position().XY(); }
    ArrowHandler* MakeArrowOnCar() {
        GameObject* arrow = t.world().CreateObject("DirectionArrow", car);
        arrow->transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
        for (int i = 0; i < ArrowHandler::MAX_PARTS; ++i) t.world().CreateObject("Part" + std::to_string(i), arrow);
        return arrow->AddComponent<ArrowHandler>();
    }
    // Runs frames until `seconds` of game time have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (Time::Now().value - from < seconds) t.Frame();
    }

    CourseSettings settings;
    test::TestEngine t;
    GameObject* car = nullptr;
    Camera* camera = nullptr;
    CarFollower* follower = nullptr;
    DirectorStandIn* director = nullptr;
};

TEST_F(CameraTest, TheCameraStartsAtTheCourseCameraStartWithTheOffsetFromTheCarStart) {
    EXPECT_EQ(follower->transform().Position(), Vec3(0.0f, 0.0f, -10.0f));
    // The offset is camera start minus car start: (0, 0) - (0, -3) here, and (1, 2) - (4, -3) =
    // (-3, 5) below. The car object itself stays at x 0 there, so the course's car start counts,
    // not the car's position.
    EXPECT_EQ(follower->carOffset, Vec2(0.0f, 3.0f));
    settings.camera = CameraSetting(1, 2, -10, -20, 10, 20);
    settings.car.startX = 4.0f;
    follower->transform().SetRotation(12.0f);
    follower->SetCameraToStartPosition();
    EXPECT_EQ(follower->transform().Position(), Vec3(1.0f, 2.0f, -10.0f));
    EXPECT_EQ(follower->transform().Rotation(), 0.0f);
    EXPECT_EQ(follower->carOffset, Vec2(-3.0f, 5.0f));
}

TEST_F(CameraTest, EachAxisIsRefusedWholeByTheCarBandOrByTheBoundsItWouldCross) {
    struct Case {
        const char* what;
        float minX, minY, maxX, maxY;
        Vec2 carViewport;
        Vec2 target;
        bool respectCar;
        Vec2 expected;
    };
    // With maxX 4.5 a move to 1 would bring the inner edge to 1 + 3.9375 = 4.9375, so the whole
    // step is refused and not shortened to fit; a move to 0.5 ends at 4.4375 and goes through.
    // With maxX 2 the edge is already outside, but a move to -1 brings it nearer and is allowed.
    const Case cases[] = {
        {"car near the left edge: no move right", -10, -20, 10, 20, {0.1f, 0.5f}, {1, 0}, true, {0, 0}},
        {"car near the left edge: a move left goes", -10, -20, 10, 20, {0.1f, 0.5f}, {-1, 0}, true, {-1, 0}},
        {"car near the right edge: no move left", -10, -20, 10, 20, {0.9f, 0.5f}, {-1, 0}, true, {0, 0}},
        {"car near the right edge: a move right goes", -10, -20, 10, 20, {0.9f, 0.5f}, {1, 0}, true, {1, 0}},
        {"the band across ends at 0.15", -10, -20, 10, 20, {0.16f, 0.5f}, {1, 0}, true, {1, 0}},
        {"car below 0.2 of the height: no move up", -10, -20, 10, 20, {0.5f, 0.15f}, {0, 1}, true, {0, 0}},
        {"car above 0.8 of the height: no move down", -10, -20, 10, 20, {0.5f, 0.85f}, {0, -1}, true, {0, 0}},
        {"car above 0.8 of the height: a move up goes", -10, -20, 10, 20, {0.5f, 0.85f}, {0, 1}, true, {0, 1}},
        {"not respecting the car, its place does not matter", -10, -20, 10, 20, {0.1f, 0.15f}, {1, 1}, false, {1, 1}},
        {"inner view past maxX moving right", -10, -20, 4.5f, 20, {0.5f, 0.5f}, {1, 0}, true, {0, 0}},
        {"inner view still inside maxX", -10, -20, 4.5f, 20, {0.5f, 0.5f}, {0.5f, 0}, true, {0.5f, 0}},
        {"inner view past minX moving left", -4.5f, -20, 10, 20, {0.5f, 0.5f}, {-1, 0}, true, {0, 0}},
        {"inner view past maxY moving up", -10, -20, 10, 8.5f, {0.5f, 0.5f}, {0, 1}, true, {0, 0}},
        {"inner view past minY moving down", -10, -8.5f, 10, 20, {0.5f, 0.5f}, {0, -1}, true, {0, 0}},
        {"bounds hold when the car is not respected", -10, -20, 4.5f, 20, {0.5f, 0.5f}, {1, 0}, false, {0, 0}},
        {"a view already past a bound may move back in", -10, -20, 2, 20, {0.5f, 0.5f}, {-1, 0}, true, {-1, 0}},
        {"the axes are refused separately", -10, -20, 10, 20, {0.1f, 0.5f}, {1, 1}, true, {0, 1}},
    };
    for (const Case& c : cases) {
        SetBounds(c.minX, c.minY, c.maxX, c.maxY);
        PutCameraAt({0, 0});
        PutCarAtViewport(c.carViewport);
        follower->ChangeCameraPosition(c.target.x, c.target.y, c.respectCar);
        EXPECT_NEAR(Eye().x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(Eye().y, c.expected.y, 1e-5f) << c.what;
        // The car was moved without telling the follower, so the offset has to be computed anew
        // from where the camera ended, even on an axis that was refused.
        const Vec2 offset = c.expected - car->transform().Position().XY();
        EXPECT_NEAR(follower->carOffset.x, offset.x, 1e-5f) << c.what;
        EXPECT_NEAR(follower->carOffset.y, offset.y, 1e-5f) << c.what;
    }
}

TEST_F(CameraTest, FollowingStopsAtABoundWhileTheCarDriftsOnAndResumesAtOnceWhenItTurnsBack) {
    SetBounds(-10, -20, 5, 20);  // the inner view may reach x 5: the camera x at most 1.0625
    car->transform().Translate({0.5f, 0.0f, 0.0f});
    t.Frame();
    EXPECT_EQ(Eye(), Vec2(0, 0));  // not following yet
    follower->shouldFollow = true;
    const float expectedX[] = {0.5f, 1.0f, 1.0f, 1.0f};
    car->transform().SetPosition({0.0f, -3.0f, 0.0f});
    for (float x : expectedX) {
        car->transform().Translate({0.5f, 0.0f, 0.0f});
        t.Frame();
        EXPECT_NEAR(Eye().x, x, 1e-5f);
        EXPECT_NEAR(Eye().y, 0.0f, 1e-5f);
    }
    car->transform().Translate({-0.5f, 0.0f, 0.0f});
    t.Frame();
    // Each refused step renewed the offset, which is now 1 - 2 = -1, so the car at 1.5 asks for
    // 0.5. With the old offset of 0 the target would be 1.5, past the limit, and the camera would
    // stand still.
    EXPECT_NEAR(Eye().x, 0.5f, 1e-5f);
}

TEST_F(CameraTest, FollowingTheArrowShiftsTheViewByPartEightsMovementSinceTheReference) {
    ArrowHandler* arrow = MakeArrowOnCar();
    follower->RememberCameraAndArrowPosition(arrow, director->cameraXPosAtStop, director->cameraYPosAtStop,
                                             director->arrowPositionAtStop);
    const Vec3 reference = arrow->GetArrowPosition(8);
    EXPECT_EQ(director->arrowPositionAtStop, Vec3(reference.x, reference.y, 7.0f));
    // Each call starts from the remembered camera and part positions, not from the current view.
    for (int step = 0; step < 2; ++step) {  // a repeated step does not add up
        arrow->TurnValueChanged(-0.5f);
        follower->FollowDirectionArrowWithCamera(*arrow, director->cameraXPosAtStop, director->cameraYPosAtStop,
                                                 director->arrowPositionAtStop);
        const Vec3 p = arrow->GetArrowPosition(8);
        EXPECT_NEAR(Eye().x, p.x - reference.x, 1e-5f);
        EXPECT_NEAR(Eye().y, p.y - reference.y, 1e-5f);
    }
    EXPECT_GT(Eye().x, 0.5f);  // turning right takes the view to the right

    // With the car near the right edge the view cannot go left, but still right.
    PutCameraAt({0, 0});
    // At size 10 this is world (4.5, -3): the car keeps its start height and stays inside the
    // vertical band, so the band refuses a move left and no other.
    PutCarAtViewport({0.9f, 0.35f});
    arrow->TurnValueChanged(0.0f);
    follower->RememberCameraAndArrowPosition(arrow, director->cameraXPosAtStop, director->cameraYPosAtStop,
                                             director->arrowPositionAtStop);
    arrow->TurnValueChanged(1.0f);
    follower->FollowDirectionArrowWithCamera(*arrow, 0.0f, 0.0f, director->arrowPositionAtStop);
    EXPECT_EQ(Eye().x, 0.0f);
    arrow->TurnValueChanged(-1.0f);
    follower->FollowDirectionArrowWithCamera(*arrow, 0.0f, 0.0f, director->arrowPositionAtStop);
    EXPECT_GT(Eye().x, 0.0f);
}

TEST_F(CameraTest, LookAroundDragsIgnoreTheCarAndStopOnlyAtTheBounds) {
    PutCarAtViewport({0.1f, 0.5f});
    Input::State().touches = {Touch{0, TouchPhase::Moved, {300, 900}, {-200, 100}}};
    follower->MoveCameraWithFinger();  // the world follows the finger like a map: the view goes right and down
    Input::State().touches.clear();
    const float perUnit = 2.0f * SIZE / Screen::CANVAS_HEIGHT;  // the point under the finger stays under it
    EXPECT_NEAR(Eye().x, 200.0f * perUnit, 1e-5f);
    EXPECT_NEAR(Eye().y, -100.0f * perUnit, 1e-5f);
    SetBounds(-10, -20, 4.5f, 20);
    const float x = Eye().x;
    follower->MoveCameraWithFinger({-1000, 0});
    EXPECT_NEAR(Eye().x, x, 1e-5f);
}

TEST_F(CameraTest, APinchZoomsWithinFiveToTheZoomOutLimitAndPansWithTheFingersMeanMovement) {
    struct Case {
        float size;
        float spread;  // pixels the fingers moved apart in this report
        float expected;
    };
    const Case cases[] = {{6, 400, 5}, {6, 200, 5}, {6, 100, 5.5f}, {8, -200, 9}, {11, -400, 13}, {25, -400, 26}, {30, 0, 26}};
    for (const Case& c : cases) {
        camera->orthographicSize = c.size;
        PutCameraAt({0, 0});
        const Touch left{0, TouchPhase::Moved, {300, 960}, {-c.spread / 2, 0}};
        const Touch right{1, TouchPhase::Stationary, {700, 960}, {c.spread / 2, 0}};
        follower->PinchStep(left, right);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected) << c.size << " spread " << c.spread;
        EXPECT_FLOAT_EQ(follower->preferredSize, c.expected) << "the pinch sets the player's size";
        EXPECT_EQ(Eye(), Vec2(0, 0)) << "no pan without a common movement";
    }
    camera->orthographicSize = SIZE;
    Input::State().touches = {Touch{0, TouchPhase::Moved, {300, 960}, {100, -50}},
                              Touch{1, TouchPhase::Moved, {700, 960}, {100, -50}}};
    follower->PinchStep();
    Input::State().touches.clear();
    EXPECT_FLOAT_EQ(camera->orthographicSize, SIZE);
    EXPECT_NEAR(Eye().x, -1.0f, 1e-5f);
    EXPECT_NEAR(Eye().y, 0.5f, 1e-5f);
    PutCameraAt({0, 0});
    PutCarAtViewport({0.1f, 0.5f});  // the pan respects the car
    follower->PinchStep({0, TouchPhase::Moved, {300, 960}, {-100, 0}}, {1, TouchPhase::Moved, {700, 960}, {-100, 0}});
    EXPECT_EQ(Eye().x, 0.0f);
}

TEST_F(CameraTest, TheZoomButtonsAreOffAtEightAndTwentySix) {
    struct Case {
        float size;
        bool canZoomIn, canZoomOut;
    };
    const Case cases[] = {{7.9f, false, true}, {8, false, true}, {8.01f, true, true},
                          {25.99f, true, true}, {26, true, false}, {26.1f, true, false}};
    for (const Case& c : cases) {
        camera->orthographicSize = c.size;
        EXPECT_EQ(follower->CanZoomIn(), c.canZoomIn) << c.size;
        EXPECT_EQ(follower->CanZoomOut(), c.canZoomOut) << c.size;
    }
}

TEST_F(CameraTest, AZoomPressChangesTheSizeByThreeOrToTheLimitHoldingTheCarOnScreen) {
    struct Case {
        float size;
        bool zoomIn;
        float end;
    };
    const Case cases[] = {{9, true, 8}, {12, true, 9}, {20, false, 23}, {10, false, 13}};
    ArrowHandler* arrow = MakeArrowOnCar();
    const float frameChange = CarFollower::ZOOM_SPEED / 60.0f;
    for (const Case& c : cases) {
        camera->orthographicSize = c.size;
        PutCameraAt({0, 0});
        car->transform().SetPosition({2.0f, -3.0f, 0.0f});
        const Vec3 carOnScreen = camera->WorldToViewportPoint(car->transform().Position());
        DirectorStandIn& d = *director;
        d.StartSequence("Zoom", c.zoomIn ? follower->ZoomIn(arrow, d.cameraXPosAtStop, d.cameraYPosAtStop, d.arrowPositionAtStop)
                                         : follower->ZoomOut(arrow, d.cameraXPosAtStop, d.cameraYPosAtStop, d.arrowPositionAtStop));
        EXPECT_NE(camera->orthographicSize, c.size) << "the first step is taken at the press";
        for (int frames = 0; d.IsSequenceRunning("Zoom") && frames < 120; ++frames) t.Frame();
        EXPECT_FALSE(d.IsSequenceRunning("Zoom"));
        const float beyond = c.zoomIn ? c.end - camera->orthographicSize : camera->orthographicSize - c.end;
        EXPECT_GE(beyond, 0.0f) << c.size;
        EXPECT_LT(beyond, frameChange * 1.01f) << c.size;
        const Vec3 nowOnScreen = camera->WorldToViewportPoint(car->transform().Position());
        EXPECT_NEAR(nowOnScreen.x, carOnScreen.x, 1e-4f) << c.size;
        EXPECT_NEAR(nowOnScreen.y, carOnScreen.y, 1e-4f) << c.size;
        EXPECT_FLOAT_EQ(d.cameraXPosAtStop, Eye().x);
        EXPECT_FLOAT_EQ(d.cameraYPosAtStop, Eye().y);
        EXPECT_EQ(d.arrowPositionAtStop, Vec3(arrow->GetArrowPosition(8).x, arrow->GetArrowPosition(8).y, 7.0f));
    }
}

class FlyoverTest : public CameraTest {
protected:
    void StartFlyover() {
        PutCameraAt({3, 3});
        // Cleared first, because an interrupted run leaves the flag set and the next one would
        // skip its movement.
        director->shouldInterruptFlyover = false;
        director->StartSequence("DoCourseFlyover",
                                follower->DoCourseFlyover(*settings.camera, points, director->shouldInterruptFlyover));
        started = Time::Now().value;
    }
    double Elapsed() const { return Time::Now().value - started; }
    bool Flying() const { return director->IsSequenceRunning("DoCourseFlyover"); }
    const std::vector<Vec3> points{{10, 0, -10}, {10, 10, -10}};
    double started = 0.0;
};

TEST_F(FlyoverTest, TheCameraFliesThroughThePointsAtFiveUnitsASecondAndEndsExactlyOnTheStart) {
    const Vec2 offset = follower->carOffset;
    StartFlyover();
    RunUntil(started, 0.95);
    EXPECT_EQ(Eye(), Vec2(3, 3)) << "the first second is a pause";
    RunUntil(started, 2.0);
    // After the pause the flight begins at the course start, not at (3, 3): one second at 5 units
    // a second gives x 5.
    EXPECT_NEAR(Eye().x, 5.0f, 0.1f);
    EXPECT_NEAR(Eye().y, 0.0f, 1e-4f);
    // Within 0.5 of a point it heads for the next; within 0.1 of the start it lands on it.
    const Vec2 second{10, 10};
    const Vec2 fromFirst{9.5f, 0};
    const float secondLeg = Vec2::Distance(fromFirst, second) - 0.5f;
    const Vec2 nearSecond = second - (second - fromFirst) * (0.5f / Vec2::Distance(fromFirst, second));
    const double lastFrame = 1.0 / 60.0;
    // In numbers: 1 s pause, 1.9 s to (9.5, 0), about 1.90 s to near the second point, 1 s pause,
    // about 2.74 s back to within 0.1 of the start, and a frame to land, about 8.55 s in all.
    const double expectedEnd = 1.0 + 9.5 / 5.0 + secondLeg / 5.0 + 1.0 + (nearSecond.Length() - 0.1) / 5.0 + lastFrame;
    while (Flying() && Elapsed() < 20.0) t.Frame();
    // Each leg and pause ends on a frame, so it may run late by a frame, never early.
    EXPECT_GE(Elapsed(), expectedEnd - 0.005);
    EXPECT_LE(Elapsed(), expectedEnd + 4 * lastFrame);
    EXPECT_EQ(follower->transform().Position(), Vec3(0, 0, -10));
    EXPECT_EQ(follower->carOffset, offset) << "the flyover moves the camera directly";
}

TEST_F(FlyoverTest, AnInterruptedFlyoverSkipsTheMovementButWaitsOutThePausesThenLandsOnTheStart) {
    struct Case {
        double interruptAt;
        Vec2 heldAt;      // where the camera stands after the interruption
        double landedBy;  // the pending pauses run out
    };
    // Interrupted at 0.5, the first pause runs to 1.0 and the second to 2.0, with the camera left
    // at (3, 3). Interrupted at 1.5, the flight stops after 0.5 s, at x 2.5, and the remaining
    // pause ends at 2.5.
    const Case cases[] = {{0.5, {3, 3}, 2.0}, {1.5, {2.5f, 0}, 2.5}};
    for (const Case& c : cases) {
        StartFlyover();
        RunUntil(started, c.interruptAt);
        director->shouldInterruptFlyover = true;
        RunUntil(started, c.landedBy - 0.05);
        EXPECT_NEAR(Eye().x, c.heldAt.x, 0.1f) << c.interruptAt;
        EXPECT_NEAR(Eye().y, c.heldAt.y, 0.1f) << c.interruptAt;
        RunUntil(started, c.landedBy + 0.05);
        EXPECT_EQ(follower->transform().Position(), Vec3(0, 0, -10)) << c.interruptAt;
        EXPECT_FALSE(Flying()) << c.interruptAt;
    }
}

TEST(CourseFlyoverHandlerTest, AFlyoverIsShownOncePerCourseUntilAnotherCourseIsFlownOver) {
    CourseFlyoverHandler::Reset();
    // The challenge director's rule: show it unless this course's flyover was the last one shown.
    auto shows = [](const std::string& name) {
        CourseFlyoverHandler& handler = CourseFlyoverHandler::Instance();
        if (handler.GetLastChallengeFlyoverId() == name) return false;
        handler.SetLastChallengeFlyoverId(name);
        return true;
    };
    EXPECT_TRUE(shows("Palm Island 1"));
    EXPECT_FALSE(shows("Palm Island 1"));
    EXPECT_TRUE(shows("Palm Island 2"));
    // Just the latest course is remembered: course 2 replaced course 1, which therefore shows
    // again.
    EXPECT_TRUE(shows("Palm Island 1"));
    // The championship keeps its own id, so this must not touch the challenge's.
    CourseFlyoverHandler::Instance().SetLastChampionshipFlyoverId("Palm Island 2");
    EXPECT_EQ(CourseFlyoverHandler::Instance().GetLastChallengeFlyoverId(), "Palm Island 1");
    CourseFlyoverHandler::Reset();
    EXPECT_EQ(CourseFlyoverHandler::Instance().GetLastChampionshipFlyoverId(), "");
    EXPECT_TRUE(shows("Palm Island 1"));
}

}  // namespace
}  // namespace arc
