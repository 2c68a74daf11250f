#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/RectTransform.h"

namespace arc {
namespace {

struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    Vec2 expectedPivotPosition;
    Rect expectedLocalRect;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class LayoutFormulaTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutFormulaTest, PlacesTheRectangleInsideItsParent) {
    const LayoutCase& c = GetParam();
    GameObject object("o", true);
    RectTransform& r = *object.rectTransform();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.anchoredPosition = c.anchoredPosition;
    r.sizeDelta = c.sizeDelta;
    r.pivot = c.pivot;
    const Rect parent{-500, -1000, 1000, 2000};  // a parent with its pivot in the middle
    const auto placed = r.PlaceIn(parent);
    EXPECT_EQ(placed.pivotPosition, c.expectedPivotPosition) << c.what;
    EXPECT_EQ(placed.rect, c.expectedLocalRect) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutFormulaTest,
    ::testing::Values(
        LayoutCase{"centred point anchors keep the size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, {0, 0}, {-100, -50, 200, 100}},
        LayoutCase{"stretch with zero offsets fills the parent", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {-500, -1000, 1000, 2000}},
        LayoutCase{"top strip 200 high", {0, 1}, {1, 1}, {0, 0}, {0, 200}, {0.5f, 1}, {0, 1000}, {-500, -200, 1000, 200}},
        LayoutCase{"lower-left corner with a pivot at its corner", {0, 0}, {0, 0}, {20, 30}, {100, 50}, {0, 0}, {-480, -970}, {0, 0, 100, 50}},
        LayoutCase{"stretch with margins of 10", {0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0.5f, 0.5f}, {0, 0}, {-490, -990, 980, 1980}},
        LayoutCase{"right-anchored, pivot right, moved in", {1, 0.5f}, {1, 0.5f}, {-40, 0}, {100, 100}, {1, 0.5f}, {460, 0}, {-100, -50, 100, 100}}));

TEST(RectTransformTest, OffsetsAndAnchoredPositionDescribeTheSameRectangle) {
    GameObject object("o", true);
    RectTransform& r = *object.rectTransform();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.pivot = {0.25f, 0.75f};
    r.SetOffsetMin({10, 20});
    r.SetOffsetMax({-30, -40});
    EXPECT_EQ(r.OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(r.OffsetMax(), (Vec2{-30, -40}));
    EXPECT_EQ(r.sizeDelta, (Vec2{-40, -60}));
}

TEST(RectTransformTest, ACanvasChildFindsItsPlaceOnTheScreen) {
    test::TestEngine t;
    t.world().CreateScene("S");
    GameObject* canvas = t.world().CreateObject("Canvas", nullptr, true);
    canvas->rectTransform()->anchorMin = {0, 0};
    canvas->rectTransform()->anchorMax = {1, 1};
    canvas->rectTransform()->sizeDelta = {0, 0};
    GameObject* button = canvas->AddChild("Button", true);
    button->rectTransform()->anchorMin = button->rectTransform()->anchorMax = {1, 0};
    button->rectTransform()->pivot = {1, 0};
    button->rectTransform()->sizeDelta = {200, 100};
    Vec2 corners[4];
    button->rectTransform()->WorldCorners(corners);
    EXPECT_EQ(corners[0], (Vec2{880, 0}));
    EXPECT_EQ(corners[2], (Vec2{1080, 100}));
    EXPECT_EQ(button->transform().Position(), (Vec3{1080, 0, 0}));
}

}  // namespace
}  // namespace arc
