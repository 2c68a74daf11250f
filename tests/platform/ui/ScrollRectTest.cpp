/*
 * Drags, flings and wheels a vertical list and checks where its content ends up. MakeList builds
 * the view and content and runs a frame, so a test starts from a list at rest with its top shown.
 * Positions are read as the content's anchored y, which grows as the content moves up. The
 * expected numbers depend on the first step of a drag only starting it: the content follows from
 * the second step on.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

namespace arc {
namespace {

using test::UiEngine;
using Movement = ScrollRect::MovementType;

// A vertical list: the view covers canvas x 100..900, y 400..1400; the content, as wide, hangs
// from the view's top edge, so its anchored y runs from 0 (top shown) to height - 1000 (bottom).
struct List {
    ScrollRect* scroll;
    RectTransform* content;
};

List MakeList(UiEngine& t, float contentHeight, Movement movement) {
    GameObject* view = UiEngine::AddUi(t.canvas, "List", {100, 400, 800, 1000});
    // Invisible, but it gives the view a graphic to be hit, so a drag can start where the list has
    // no row.
    view->AddComponent<Image>()->color = Color::Clear();
    GameObject* content = view->AddChild("Content", true);
    RectTransform& r = *content->rectTransform();
    // Both anchors lie on the view's top edge and span its width, so a sizeDelta x of 0 means as
    // wide as the view. With the pivot at the top, a taller content grows downwards and its
    // anchored y stays 0.
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {0, contentHeight};
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    scroll->content = Handle<GameObject>(content);
    scroll->movementType = movement;
    t.Frame();
    return {scroll, &r};
}

TEST(ScrollRectTest, ADragThatStartsOnAButtonScrollsTheListAndDoesNotClick) {
    UiEngine t;
    // The content's top is at canvas y 1400 and its bottom at 1400 - 3000 = -1600, so a row placed
    // 2800 above the bottom starts at y 1200.
    List list = MakeList(t, 3000, Movement::Elastic);
    // The row's button lies at canvas x 200..800, y 1200..1350.
    GameObject* row = UiEngine::AddUi(&list.content->gameObject(), "Row", {100, 2800, 600, 150});
    row->AddComponent<Image>();
    Button* button = row->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    t.MouseDown({500, 1275});
    EXPECT_TRUE(button->IsPressed());
    t.MouseDrag({500, 1275}, {500, 1475}, 8);  // the drag begins at the first step, 25 units up
    // The button handles no drag, so the list takes it over and the press ends before the release.
    EXPECT_FALSE(button->IsPressed());
    // Eight steps of 25 make 200, less the first, which only starts the drag.
    EXPECT_NEAR(list.content->anchoredPosition.y, 175.0f, 0.01f);
    t.MouseUp({500, 1475});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(list.scroll->Velocity().y > 0.0f);  // it glides on
}

struct EndCase {
    const char* what;
    Movement movement;
    float whileDragged;  // anchored y with the pointer 360 units below the start of the drag
    float afterRelease;  // a second later
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class ScrollEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(ScrollEndTest, PullingPastTheTopFollowsTheMovementType) {
    UiEngine t;
    List list = MakeList(t, 3000, GetParam().movement);
    // Without inertia there is no glide after the release, so what still moves the content is the
    // spring back to the edge.
    list.scroll->inertia = false;
    t.MouseDown({500, 900});
    // Ten steps of 40 make 400; the first starts the drag, which leaves a pull of 360.
    t.MouseDrag({500, 900}, {500, 500}, 10);
    EXPECT_NEAR(list.content->anchoredPosition.y, GetParam().whileDragged, 0.1f);
    t.MouseUp({500, 500});
    t.Frames(60);
    EXPECT_NEAR(list.content->anchoredPosition.y, GetParam().afterRelease, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollEndTest,
                         ::testing::Values(EndCase{"clamped stops at the edge", Movement::Clamped, 0.0f, 0.0f},
                                           // The rubber band gives 360 x 0.55 / (1 + 360 x 0.55 / 1000) of the pull.
                                           EndCase{"elastic overshoots and springs back", Movement::Elastic, -165.28f, 0.0f},
                                           EndCase{"unrestricted goes anywhere", Movement::Unrestricted, -360.0f, -360.0f}));

TEST(ScrollRectTest, AFlungListGlidesOnEverSlowerUntilItStops) {
    UiEngine t;
    List list = MakeList(t, 10000, Movement::Clamped);
    t.MouseDown({500, 600});
    t.MouseDrag({500, 600}, {500, 1000}, 4);
    t.MouseUp({500, 1000});
    // The huge first step lets the first frame pass the slower-than-before check, as it has
    // nothing to compare with.
    float previous = list.content->anchoredPosition.y, step = 1e9f;
    for (int frame = 0; frame < 30; ++frame) {
        t.Frame();
        const float now = list.content->anchoredPosition.y;
        EXPECT_GT(now - previous, 0.0f);
        EXPECT_LT(now - previous, step);
        step = now - previous;
        previous = now;
    }
    t.Frames(600);
    // Compared exactly: the glide has to end in a true zero, not in a speed that keeps shrinking.
    EXPECT_EQ(list.scroll->Velocity(), (Vec2{0, 0}));
    const float rest = list.content->anchoredPosition.y;
    t.Frame();
    EXPECT_EQ(list.content->anchoredPosition.y, rest);
    // The bottom edge is at 10000 - 1000 = 9000, so stopping short of it shows that the list
    // slowed down by itself and was not held by the clamp.
    EXPECT_LT(rest, 9000.0f);
}

TEST(ScrollRectTest, TheNormalizedPositionRunsFromBottomToTopAndTheWheelScrollsOnlyOverTheView) {
    UiEngine t;
    List list = MakeList(t, 3000, Movement::Clamped);
    EXPECT_FLOAT_EQ(list.scroll->VerticalNormalizedPosition(), 1.0f);
    // The content can travel 3000 - 1000 = 2000 units and the normalized position is 1 - y / 2000:
    // 0 gives y 2000 and 0.75 gives 500.
    list.scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(list.content->anchoredPosition.y, 2000.0f, 0.01f);
    list.scroll->SetVerticalNormalizedPosition(0.75f);
    EXPECT_NEAR(list.content->anchoredPosition.y, 500.0f, 0.01f);
    EXPECT_NEAR(list.scroll->VerticalNormalizedPosition(), 0.75f, 1e-5f);

    t.backend.Queue([](InputState& s) {
        s.MouseMove({500, 900});
        s.MouseWheel(-1);  // towards the player: further down the list
    });
    t.Frame();
    EXPECT_NEAR(list.content->anchoredPosition.y, 580.0f, 0.01f);
    t.backend.Queue([](InputState& s) {
        // The view starts at x 100, so the pointer is now outside it and the same wheel turn must
        // move nothing; over the view it moved the list by 80.
        s.MouseMove({50, 50});
        s.MouseWheel(-1);
    });
    t.Frame();
    EXPECT_NEAR(list.content->anchoredPosition.y, 580.0f, 0.01f);
}

}  // namespace
}  // namespace arc
