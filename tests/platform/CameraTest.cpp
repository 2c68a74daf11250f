#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/Camera.h"

namespace arc {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.world().CreateScene("S");
        GameObject* o = t.world().CreateObject("Main Camera");
        o->transform().SetPosition({3, -2, -10});
        camera = o->AddComponent<Camera>();
        camera->orthographicSize = 8;
    }
    test::TestEngine t;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, TheCameraCentreIsTheMiddleOfTheViewport) {
    const Vec3 v = camera->WorldToViewportPoint({3, -2, 0});
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 0.5f);
    const Vec3 top = camera->ViewportToWorldPoint({0.5f, 1.0f, 10});
    EXPECT_FLOAT_EQ(top.y, 6.0f);  // half the visible height above the centre
    const Vec3 right = camera->ViewportToWorldPoint({1.0f, 0.5f, 10});
    EXPECT_FLOAT_EQ(right.x, 3.0f + 8.0f * 1080.0f / 1920.0f);
}

TEST_F(CameraTest, WorldToViewportAndBackRoundTrips) {
    const Vec3 points[] = {{0, 0, 0}, {-7.5f, 12.25f, 0}, {100, -100, 0}, {3, -2, 0}};
    for (const Vec3& p : points) {
        const Vec3 back = camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        EXPECT_NEAR(back.y, p.y, 1e-4f);
        const Vec3 viaScreen = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
        EXPECT_NEAR(viaScreen.x, p.x, 1e-4f);
        EXPECT_NEAR(viaScreen.y, p.y, 1e-4f);
    }
}

TEST_F(CameraTest, TheNewestEnabledMainCameraIsMain) {
    EXPECT_EQ(Camera::Main(), camera);
    Camera* second = t.world().CreateObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), camera);
}

}  // namespace
}  // namespace arc
