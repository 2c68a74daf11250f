/*
 * Draws UI images through one frame of a test engine and checks the triangles the renderer
 * recorded. Positions are turned back into canvas units before they are compared, so the expected
 * numbers are those of the layout. Sliced images are judged by their distinct grid lines, filled
 * ones by their covered area, and the aspect test by the outer edges. Components have to be set up
 * before Frame, because the batches are read after it.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Image.h"

namespace arc {
namespace {

struct SliceCase {
    const char* what;
    Vec2 size;
    float multiplier;
    std::vector<float> xs, ys;  // canvas units from the image's lower left corner
    size_t quads;
};

// GoogleTest finds this by overload and prints the case's name in a failure instead of its raw
// bytes.
void PrintTo(const SliceCase& c, std::ostream* os) { *os << c.what; }

class NineSliceTest : public ::testing::TestWithParam<SliceCase> {};

TEST_P(NineSliceTest, BordersKeepTheirSizeAndTheMiddleStretches) {
    const SliceCase& c = GetParam();
    test::UiEngine t;
    Sprite sprite;
    sprite.texture = 7;
    sprite.width = 100;
    sprite.height = 60;
    const int border[4] = {20, 10, 30, 15};  // left, bottom, right, top
    std::copy(border, border + 4, sprite.border);
    Image* image = test::UiEngine::AddUi(t.canvas, "Panel", {0, 0, c.size.x, c.size.y})->AddComponent<Image>();
    image->sprite = &sprite;
    image->type = Image::Type::Sliced;
    image->pixelsPerUnitMultiplier = c.multiplier;
    t.Frame();
    ASSERT_EQ(t.renderer().batches.size(), 1u);
    const auto& vertices = t.renderer().batches[0].vertices;
    // Two triangles, so six vertices, for each quad: 3 x 3 quads normally, 2 x 3 when the middle
    // column has no width.
    EXPECT_EQ(vertices.size(), c.quads * 6u);
    EXPECT_EQ(test::DistinctCanvas(vertices, 0), c.xs);
    EXPECT_EQ(test::DistinctCanvas(vertices, 1), c.ys);
    std::vector<float> us;
    for (const Vertex& v : vertices)
        if (std::find(us.begin(), us.end(), v.uv.x) == us.end()) us.push_back(v.uv.x);
    std::sort(us.begin(), us.end());
    // The cuts follow the sprite and not the drawn size: 20 / 100 = 0.2 and 1 - 30 / 100 = 0.7.
    // They hold even without a middle column, where the left and right pieces meet at x = 10 with
    // different coordinates.
    EXPECT_EQ(us, (std::vector<float>{0.0f, 0.2f, 0.7f, 1.0f}));
}

// In the first case the right border starts at 400 - 30 = 370 and the top one at 200 - 15 = 185. A
// multiplier of 2 gives 400 - 15 = 385 and 200 - 7.5 = 192.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, NineSliceTest,
    ::testing::Values(SliceCase{"one canvas unit per border pixel", {400, 200}, 1, {0, 20, 370, 400}, {0, 10, 185, 200}, 9},
                      SliceCase{"a multiplier of 2 halves the borders", {400, 200}, 2, {0, 10, 385, 400}, {0, 5, 192.5f, 200}, 9},
                      // 20 + 30 border units in 25: both shrink by half and the middle column is gone.
                      SliceCase{"borders wider than the image shrink in proportion", {25, 200}, 1, {0, 10, 25}, {0, 10, 185, 200},
                                6}));

struct FillCase {
    const char* what;
    Image::FillMethod method;
    int origin;
    float amount;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }

class FilledImageTest : public ::testing::TestWithParam<FillCase> {};

float TriangleArea(const Vertex* v) {
    const Vec2 a = test::ToCanvas(v[0].position), b = test::ToCanvas(v[1].position), c = test::ToCanvas(v[2].position);
    // Taken in canvas units and without sign, so neither the window's scale nor the winding
    // changes the result.
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

TEST_P(FilledImageTest, TheFilledShareOfTheImageIsTheFillAmount) {
    const FillCase& c = GetParam();
    test::UiEngine t;
    Image* image = test::UiEngine::AddUi(t.canvas, "Timer", {100, 100, 300, 200})->AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    t.Frame();
    ASSERT_EQ(t.renderer().batches.size(), 1u);
    const auto& v = t.renderer().batches[0].vertices;
    float area = 0.0f;
    // Adding up triangles gives the filled area only if they do not overlap. An amount of 0.3 must
    // cover 18000 of the 60000 square units. For radial fills, the triangle between centre, edge
    // middle and corner is 150 * 100 / 2 = 7500, exactly an eighth.
    for (size_t i = 0; i + 2 < v.size(); i += 3) area += TriangleArea(&v[i]);
    EXPECT_NEAR(area / (300.0f * 200.0f), c.amount, 1e-3f);
    for (const Vertex& p : v) {
        const Vec2 q = test::ToCanvas(p.position);
        // The image spans 100 to 400 by 100 to 300; the extra 0.1 on each side absorbs rounding.
        EXPECT_TRUE((Rect{99.9f, 99.9f, 300.2f, 200.2f}.Contains(q))) << q.x << " " << q.y;
    }
}

// Radial amounts in eighths: there the share of the area equals the share of the turn.
INSTANTIATE_TEST_SUITE_P(Cases, FilledImageTest,
                         ::testing::Values(FillCase{"horizontal from the right", Image::FillMethod::Horizontal, 1, 0.3f},
                                           FillCase{"vertical from the bottom", Image::FillMethod::Vertical, 0, 0.55f},
                                           FillCase{"radial to the first corner", Image::FillMethod::Radial360, 0, 0.125f},
                                           FillCase{"radial a quarter from the top", Image::FillMethod::Radial360, 2, 0.25f},
                                           FillCase{"radial past half way", Image::FillMethod::Radial360, 3, 0.625f}));

TEST(ImageTest, PreserveAspectFitsTheSpriteInsideAtThePivot) {
    test::UiEngine t;
    Sprite sprite;
    sprite.width = 100;
    sprite.height = 50;
    GameObject* o = test::UiEngine::AddUi(t.canvas, "Icon", {0, 0, 200, 200});
    o->rectTransform()->pivot = {0.5f, 0.5f};
    // With the pivot in the middle, this position keeps the 200 x 200 rectangle at the canvas
    // origin.
    o->rectTransform()->anchoredPosition = {100, 100};
    Image* image = o->AddComponent<Image>();
    image->sprite = &sprite;
    image->preserveAspect = true;
    t.Frame();
    const auto& v = t.renderer().batches.at(0).vertices;
    EXPECT_EQ(test::DistinctCanvas(v, 0), (std::vector<float>{0, 200}));
    // The sprite is twice as wide as high, so it fills the width of 200 and takes a height of 100.
    // The spare 100 is shared evenly by the central pivot, giving 50 to 150.
    EXPECT_EQ(test::DistinctCanvas(v, 1), (std::vector<float>{50, 150}));
    image->SetNativeSize();
    // The rectangle itself changes here, to the sprite's own 100 x 50.
    EXPECT_EQ(o->rectTransform()->LocalRect().Size(), (Vec2{100, 50}));
}

}  // namespace
}  // namespace arc
