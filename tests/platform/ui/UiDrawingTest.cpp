#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "platform/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"

namespace arc {
namespace {

using test::UiEngine;

Image* AddImage(GameObject* parent, const std::string& name, Rect r, Color c = Color::White()) {
    Image* image = UiEngine::AddUi(parent, name, r)->AddComponent<Image>();
    image->color = c;
    return image;
}

TEST(UiDrawingTest, CanvasGroupsMultiplyTheirAlphaIntoTheDrawnColours) {
    UiEngine t;
    GameObject* popup = UiEngine::AddUi(t.canvas, "Popup", {0, 0, 1080, 1920});
    popup->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* panel = UiEngine::AddUi(popup, "Panel", {0, 0, 500, 500});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* image = AddImage(panel, "Icon", {0, 0, 100, 100}, Color{1, 0.5f, 0, 0.8f});
    // The tint multiplies the image's colour as well: red 1 x 0.5, green 0.5 x 1, and alpha 0.8 x
    // 1 x 0.5 x 0.5 = 0.2 with both groups.
    image->SetTint(Color{0.5f, 1, 1, 1});
    t.Frame();
    ASSERT_EQ(t.renderer().batches.size(), 1u);
    const Color c = t.renderer().batches[0].vertices[0].color;
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.2f);
}

TEST(UiDrawingTest, CanvasesDrawBySortingOrderThenSceneOrderAndChildrenAfterParents) {
    UiEngine t;
    // Made before Middle, so by scene order alone D would be drawn before C; sorting order 5 puts
    // it last.
    GameObject* top = t.MakeCanvas("Top", 5);
    GameObject* middle = t.MakeCanvas("Middle", 0);  // after "Canvas" in the scene, same order
    AddImage(top, "D", {0, 0, 10, 10}, Color{0.4f, 0, 0, 1});
    AddImage(middle, "C", {0, 0, 10, 10}, Color{0.3f, 0, 0, 1});
    Image* a = AddImage(t.canvas, "A", {0, 0, 10, 10}, Color{0.1f, 0, 0, 1});
    // B has no graphic of its own, but its child is still drawn, after A and before the next
    // canvas.
    AddImage(a->gameObject().AddChild("B", true), "B child", {0, 0, 10, 10}, Color{0.2f, 0, 0, 1});
    AddImage(t.canvas, "Hidden", {0, 0, 10, 10})->gameObject().SetActive(false);
    t.Frame();
    std::vector<float> order;
    // Each image has its own red value, which tells the batches apart. Hidden is white, so if it
    // were drawn, a 1 would turn up in the list.
    for (const auto& b : t.renderer().batches) order.push_back(b.vertices[0].color.r);
    EXPECT_EQ(order, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(UiDrawingTest, RotationAndScaleOfUiObjectsApplyToTheirSubtree) {
    UiEngine t;
    GameObject* button = UiEngine::AddUi(t.canvas, "Button", {100, 100, 200, 100});
    button->transform().SetLocalScale({2, 2, 1});
    button->transform().SetLocalRotation(90);
    AddImage(button, "Icon", {0, 0, 50, 20});
    t.Frame();
    const auto& v = t.renderer().batches.at(0).vertices;
    // The pivot (the button's lower left corner at 100, 100) stays; the 50 x 20 icon, doubled and
    // turned a quarter counter-clockwise, reaches 40 to the left and 100 up.
    EXPECT_EQ(test::DistinctCanvas(v, 0), (std::vector<float>{60, 100}));
    // The second argument picks the axis: 0 for x, 1 for y.
    EXPECT_EQ(test::DistinctCanvas(v, 1), (std::vector<float>{100, 200}));
}

TEST(UiDrawingTest, AScrollViewClipsItsContentAndNestedClipsIntersect) {
    UiEngine t;
    GameObject* view = UiEngine::AddUi(t.canvas, "View", {100, 100, 400, 400});
    view->AddComponent<ScrollRect>();
    // Lies inside the view, so it covers canvas 300..700. Cut by the view's 100..500, that leaves
    // 300..500; Seen is within it, while Outside starts at 600.
    GameObject* inner = UiEngine::AddUi(view, "Inner", {200, 200, 400, 400});
    inner->AddComponent<RectMask2D>();
    AddImage(inner, "Seen", {0, 0, 100, 100});
    AddImage(inner, "Outside", {300, 300, 50, 50});  // beyond the outer clip: not drawn at all
    AddImage(t.canvas, "After", {0, 0, 10, 10});
    t.Frame();
    const auto& clips = t.renderer().clipCalls;
    ASSERT_EQ(clips.size(), 2u);
    // Canvas 300..500 both ways: window x 150..250, y 710..810.
    EXPECT_TRUE(clips[0].set);
    EXPECT_EQ(clips[0].rect, (Rect{150, 710, 100, 100}));
    // The clip is lifted again before After, which lies outside the view.
    EXPECT_FALSE(clips[1].set);
    EXPECT_EQ(t.renderer().batches.size(), 2u);
}

// A backdrop reaches on from the canvas's edges it touches to the window's edges (the margins of
// a wide or a tall window); what lies on it, and a backdrop that touches no edge, keep the
// letterboxed canvas's place.
TEST(UiDrawingTest, ABackdropCoversTheWindowMarginsBesideTheEdgesItReaches) {
    struct Case {
        const char* what;
        int windowWidth, windowHeight;
        Rect canvasRect;
        bool coverWindow;
        std::vector<float> xs, ys;  // the drawn quad's window pixels
    };
    // 1280 x 600: the canvas is 337.5 wide from x 471.25; 540 x 1200: 960 high from y 120.
    const Case cases[] = {
        {"whole canvas, wide window", 1280, 600, {0, 0, 1080, 1920}, true, {0, 1280}, {0, 600}},
        {"top band, wide window", 1280, 600, {0, 1720, 1080, 200}, true, {0, 1280}, {0, 62.5f}},
        {"panel inside, wide window", 1280, 600, {80, 80, 920, 1760}, true, {496.25f, 783.75f}, {25, 575}},
        {"no backdrop, wide window", 1280, 600, {0, 0, 1080, 1920}, false, {471.25f, 808.75f}, {0, 600}},
        {"whole canvas, tall window", 540, 1200, {0, 0, 1080, 1920}, true, {0, 540}, {0, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiEngine t;
        Screen::SetWindowPixelSize(c.windowWidth, c.windowHeight);
        Image* backdrop = AddImage(t.canvas, "Backdrop", c.canvasRect);
        backdrop->coverWindow = c.coverWindow;
        AddImage(&backdrop->gameObject(), "Child", {0, 0, 1080, 1920}, Color{0, 0, 1, 1});
        t.Frame();
        ASSERT_EQ(t.renderer().batches.size(), 2u);
        std::vector<float> xs, ys;
        for (const Vertex& v : t.renderer().batches[0].vertices) {
            if (std::find(xs.begin(), xs.end(), v.position.x) == xs.end()) xs.push_back(v.position.x);
            if (std::find(ys.begin(), ys.end(), v.position.y) == ys.end()) ys.push_back(v.position.y);
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(ys, c.ys);
        const float childLeft = t.renderer().batches[1].vertices[0].position.x;
        EXPECT_GE(childLeft, Screen::CanvasViewport().x) << "the child keeps the canvas's layout";
    }
    Screen::SetWindowPixelSize(540, 960);
}

TEST(UiDrawingTest, AnOutlineDrawsFourShiftedCopiesInItsColourFirst) {
    UiEngine t;
    Image* image = AddImage(t.canvas, "Badge", {0, 0, 100, 100}, Color{1, 1, 1, 0.5f});
    Outline* outline = image->gameObject().AddComponent<Outline>();
    outline->effectColor = Color{0, 0, 0, 1};
    outline->effectDistance = {4, -4};
    t.Frame();
    const auto& v = t.renderer().batches.at(0).vertices;
    // Five quads of six vertices: the four copies take 0..23 and the image itself starts at 24, so
    // it is drawn over them.
    ASSERT_EQ(v.size(), 5u * 6u);
    // The outline's alpha of 1 is multiplied by the image's 0.5, so the outline fades with the
    // image.
    EXPECT_EQ(v[0].color, (Color{0, 0, 0, 0.5f}));
    // Window y grows downwards, so the effect distance of -4 in y becomes +2 pixels.
    EXPECT_EQ(v[0].position - v[24].position, (Vec2{2, 2}));  // 4 canvas units right and down
    EXPECT_EQ(v[24].color, (Color{1, 1, 1, 0.5f}));
}

}  // namespace
}  // namespace arc
