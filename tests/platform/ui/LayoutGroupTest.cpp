/*
 * Lays out the same three children with different layout groups and compares their rectangles
 * after one frame. Each case configures the group through a function and lists the results in the
 * group's space, where y grows upwards, so a column's first child has the highest y. A separate
 * test nests one group in another to check that inner sizes are settled before outer positions.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace arc {
namespace {

using test::UiEngine;

struct LayoutCase {
    const char* what;
    // Runs after the children exist, so it may also change them, as the layout element case does
    // with Child(1).
    std::function<void(GameObject& group)> setUp;
    std::vector<Rect> expected;  // each child's rectangle in the group's space (origin lower left)
    // Stays at the starting size unless a case expects the group to resize itself.
    Vec2 groupSize{1000, 1000};
};

// Lets GoogleTest name the case in a failure; the function member has no readable form.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class LayoutGroupTest : public ::testing::TestWithParam<LayoutCase> {};

Rect RectInParent(const GameObject& child) {
    const RectTransform& r = *child.rectTransform();
    const RectTransform::Placement p = r.PlaceIn(r.ParentRect());
    // The placed rectangle is relative to the pivot, so the pivot's position is added to get the
    // corner in the parent's space.
    return {p.pivotPosition.x + p.rect.x, p.pivotPosition.y + p.rect.y, p.rect.width, p.rect.height};
}

void ExpectNear(const Rect& a, const Rect& b, int index) {
    // The tolerance covers rounding and expected values written with two decimals, such as 233.33
    // for 700 / 3.
    EXPECT_NEAR(a.x, b.x, 0.01f) << "child " << index;
    EXPECT_NEAR(a.y, b.y, 0.01f) << "child " << index;
    EXPECT_NEAR(a.width, b.width, 0.01f) << "child " << index;
    EXPECT_NEAR(a.height, b.height, 0.01f) << "child " << index;
}

// A 1000 x 1000 group at the canvas origin with children of 100 x 50, 200 x 100 and 300 x 150.
TEST_P(LayoutGroupTest, ChildrenArePlacedInOrder) {
    UiEngine t;
    GameObject* group = UiEngine::AddUi(t.canvas, "Group", {0, 0, 1000, 1000});
    std::vector<GameObject*> children;
    for (int i = 1; i <= 3; ++i)
        children.push_back(UiEngine::AddUi(group, "Child", {500, 500, 100.0f * i, 50.0f * i}));
    // An inactive child must take no space: counted as a fourth, it would change the slots, the
    // centring and the fitted height.
    UiEngine::AddUi(group, "Hidden", {0, 0, 10, 10})->SetActive(false);
    GetParam().setUp(*group);
    t.Frame();
    for (size_t i = 0; i < children.size(); ++i) ExpectNear(RectInParent(*children[i]), GetParam().expected[i], static_cast<int>(i));
    EXPECT_EQ(group->rectTransform()->LocalRect().Size(), GetParam().groupSize);
}

template <class G>
G& Add(GameObject& o) {
    return *o.AddComponent<G>();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutGroupTest,
    ::testing::Values(
        LayoutCase{"a column with padding and spacing",
                   [](GameObject& g) {
                       // Counted down from the top: 1000 - 10 - 50 = 940, then 940 - 5 - 100 =
                       // 835, then 835 - 5 - 150 = 680.
                       auto& v = Add<VerticalLayoutGroup>(g);
                       v.padding = {10, 10, 10, 10};
                       v.spacing = 5;
                   },
                   {{10, 940, 100, 50}, {10, 835, 200, 100}, {10, 680, 300, 150}}},
        LayoutCase{"a centred column",
                   [](GameObject& g) { Add<VerticalLayoutGroup>(g).childAlignment = TextAnchor::MiddleCenter; },
                   {{450, 600, 100, 50}, {400, 500, 200, 100}, {350, 350, 300, 150}}},
        LayoutCase{"a column that sets widths to the inner width",
                   [](GameObject& g) {
                       auto& v = Add<VerticalLayoutGroup>(g);
                       // The order is left, right, top, bottom. The inner width is 1000 - 20 - 30
                       // = 950, and heights stay the children's own because only width is
                       // controlled.
                       v.padding = {20, 30, 0, 0};
                       v.childControlWidth = v.childForceExpandWidth = true;
                   },
                   {{20, 950, 950, 50}, {20, 850, 950, 100}, {20, 700, 950, 150}}},
        LayoutCase{"a row spreading children over even slots",
                   [](GameObject& g) { Add<HorizontalLayoutGroup>(g).childForceExpandWidth = true; },
                   {{0, 950, 100, 50}, {233.33f, 900, 200, 100}, {566.67f, 850, 300, 150}}},
        LayoutCase{"a row growing its children into the slots",
                   [](GameObject& g) {
                       // The children need 600, and the remaining 400 is split in three, so the
                       // slots are 233.33, 333.33 and 433.33 wide. With childControlWidth each
                       // child fills its slot; in the case before, it kept its own width at the
                       // slot's left edge.
                       auto& h = Add<HorizontalLayoutGroup>(g);
                       h.childControlWidth = h.childForceExpandWidth = true;
                   },
                   {{0, 950, 233.33f, 50}, {233.33f, 900, 333.33f, 100}, {566.67f, 850, 433.33f, 150}}},
        LayoutCase{"a row taking a preferred width from a layout element",
                   [](GameObject& g) {
                       Add<HorizontalLayoutGroup>(g).childControlWidth = true;
                       // The preferred width replaces the child's own 200, so the third child
                       // starts at 100 + 400 = 500. The others have no layout element and keep
                       // their widths although the group controls them.
                       g.Child(1)->AddComponent<LayoutElement>()->preferredWidth = 400;
                   },
                   {{0, 950, 100, 50}, {100, 900, 400, 100}, {500, 850, 300, 150}}},
        LayoutCase{"a grid of two columns",
                   [](GameObject& g) {
                       auto& grid = Add<GridLayoutGroup>(g);
                       // A grid gives every child the cell size and ignores its own. The second
                       // column starts at 200 + 10 = 210, and the second row at 900 - 20 - 100 =
                       // 780.
                       grid.cellSize = {200, 100};
                       grid.spacing = {10, 20};
                       grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
                   },
                   {{0, 900, 200, 100}, {210, 900, 200, 100}, {0, 780, 200, 100}}},
        LayoutCase{"a centred grid with as many columns as fit",
                   [](GameObject& g) {
                       auto& grid = Add<GridLayoutGroup>(g);
                       // Three cells of 300 fit in 1000 and a fourth would not. The 100 left over
                       // puts 50 on each side, and the single row sits at (1000 - 100) / 2 = 450.
                       grid.cellSize = {300, 100};
                       grid.childAlignment = TextAnchor::MiddleCenter;
                   },
                   {{50, 450, 300, 100}, {350, 450, 300, 100}, {650, 450, 300, 100}}},
        LayoutCase{"a column that fits its height to its children",
                   [](GameObject& g) {
                       auto& v = Add<VerticalLayoutGroup>(g);
                       v.padding = {0, 0, 10, 10};
                       v.spacing = 5;
                       // The height becomes 10 + 50 + 5 + 100 + 5 + 150 + 10 = 330 and the width
                       // stays 1000. Children are placed from the new top: 330 - 10 - 50 = 270.
                       v.fitContent = true;
                   },
                   {{0, 270, 100, 50}, {0, 165, 200, 100}, {0, 10, 300, 150}},
                   {1000, 330}}));

TEST(LayoutNestingTest, NestedGroupsFitTheirContentBeforeTheParentPlacesThem) {
    UiEngine t;
    GameObject* list = UiEngine::AddUi(t.canvas, "List", {0, 0, 1000, 1000});
    auto* outer = list->AddComponent<VerticalLayoutGroup>();
    outer->fitContent = true;
    // Starts at a height of 10, which the outer group must not use: placed with that, the list
    // would be 10 + 50 = 60 high instead of 450.
    GameObject* section = UiEngine::AddUi(list, "Section", {0, 0, 1000, 10});
    section->AddComponent<VerticalLayoutGroup>()->fitContent = true;
    for (int i = 0; i < 4; ++i) UiEngine::AddUi(section, "Row", {0, 0, 1000, 100});
    UiEngine::AddUi(list, "Footer", {0, 0, 1000, 50});
    t.Frame();
    EXPECT_EQ(section->rectTransform()->LocalRect().height, 400.0f);
    EXPECT_EQ(list->rectTransform()->LocalRect().height, 450.0f);
    // The footer ends exactly at the bottom, 450 - 400 - 50 = 0, which needs both the section's
    // and the list's final height within a single frame.
    EXPECT_EQ(RectInParent(*list->Child(1)).y, 0.0f);
}

}  // namespace
}  // namespace arc
