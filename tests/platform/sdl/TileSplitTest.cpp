#include "platform/sdl/TileSplit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/AlphaBleed.h"

namespace arc {
namespace {

// A quad whose texture coordinates are its position / 100: one repetition every 100 pixels.
std::vector<Vertex> Quad(Rect r) {
    auto at = [](float x, float y) { return Vertex{{x, y}, Color::White(), {x / 100, y / 100}}; };
    const Vec2 lo = r.Min(), hi = r.Max();
    return {at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y)};
}

float Area(const Vertex* t) {
    const Vec2 a = t[1].position - t[0].position, b = t[2].position - t[0].position;
    // Half the cross product of two edges; fabs makes the winding irrelevant.
    return std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
}

// floor keeps this right for negative values: -0.3 gives 0.7, not -0.3.
float Fraction(float v) { return v - std::floor(v); }

// What a tiled sprite lays: one quad a repetition, each running 0..1, over `r` (whole repetitions
// from its top left corner); `shiftOf` moves one quad's coordinates, the others stay.
std::vector<Vertex> QuadPerRepetition(Rect r, int shifted = -1, float shiftOf = 0.0f) {
    std::vector<Vertex> out;
    int index = 0;
    for (float y = r.y; y < r.y + r.height; y += 100)
        for (float x = r.x; x < r.x + r.width; x += 100, ++index) {
            std::vector<Vertex> q = Quad({x, y, 100, 100});
            for (Vertex& v : q) v.uv = {v.uv.x - x / 100 + (index == shifted ? shiftOf : 0.0f), v.uv.y - y / 100};
            out.insert(out.end(), q.begin(), q.end());
        }
    return out;
}

TEST(TileSplitTest, CoordinatesInsideZeroToOneNeedNoCutting) {
    const std::vector<Vertex> inside = Quad({0, 0, 100, 100});
    EXPECT_TRUE(InsideOneTile(inside.data(), 6));
    const std::vector<Vertex> beyond = Quad({0, 0, 101, 100});
    EXPECT_FALSE(InsideOneTile(beyond.data(), 6));
}

TEST(TileSplitTest, PiecesCoverTheShapeOnceWithEachRepetitionMappedToZeroToOne) {
    const std::vector<Vertex> quad = Quad({-150, 20, 300, 200});  // 4 columns x 3 rows touched
    std::vector<Vertex> out;
    // The visible rectangle is far larger than the quad, so nothing is cropped and the full area
    // must come back.
    SplitAtTileEdges(quad.data(), 6, Rect{-1000, -1000, 3000, 3000}, out);
    ASSERT_EQ(out.size() % 3, 0u);
    float area = 0.0f;
    for (size_t i = 0; i < out.size(); i += 3) {
        area += Area(&out[i]);
        // Coordinates are linear over a triangle, so their mean belongs to its centre. The centre
        // lies inside a repetition, away from the edges where Fraction jumps from 1 to 0.
        const Vec2 centre = (out[i].position + out[i + 1].position + out[i + 2].position) / 3.0f;
        const Vec2 uv = (out[i].uv + out[i + 1].uv + out[i + 2].uv) / 3.0f;
        EXPECT_NEAR(uv.x, Fraction(centre.x / 100), 1e-3f);
        EXPECT_NEAR(uv.y, Fraction(centre.y / 100), 1e-3f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(out[i + k].uv.x, 0.0f);
            EXPECT_LE(out[i + k].uv.x, 1.0f);
        }
    }
    // A gap would make the sum smaller and an overlap would make it larger.
    EXPECT_NEAR(area, 300.0f * 200.0f, 1.0f);
}

TEST(TileSplitTest, OnlyTheVisiblePartIsCut) {
    const std::vector<Vertex> ground = Quad({-5000, -5000, 10000, 10000});
    std::vector<Vertex> out;
    SplitAtTileEdges(ground.data(), 6, Rect{0, 0, 540, 960}, out);
    float area = 0.0f;
    for (size_t i = 0; i < out.size(); i += 3) area += Area(&out[i]);
    EXPECT_NEAR(area, 540.0f * 960.0f, 5.0f);
    // The screen shows about 6 x 10 repetitions. The limit is 1584 vertices, while cutting the
    // whole ground of 100 x 100 repetitions would need at least 60000.
    EXPECT_LT(out.size(), 6u * 3 * 8 * 11) << "about one cell per visible repetition";
}

TEST(TileSplitTest, AbsurdCoordinatesAreDrawnOnceAndBrokenOnesNotAtAll) {
    std::vector<Vertex> broken = Quad({0, 0, 100, 100});
    broken[1].uv = {3e9f, 0};  // the first triangle: drawn once, clamped
    broken[4].uv = {NAN, 1};   // the second: not drawn
    std::vector<Vertex> out;
    SplitAtTileEdges(broken.data(), 6, Rect{0, 0, 540, 960}, out);
    EXPECT_EQ(out.size(), 3u);
}

TEST(TileSplitTest, AreaInsideCountsOnlyWhatLiesInTheView) {
    const std::vector<Vertex> half = Quad({-100, 0, 200, 100});
    EXPECT_NEAR(AreaInside(half.data(), 6, Rect{0, 0, 540, 960}), 100.0 * 100.0, 1e-3);
    const std::vector<Vertex> all = Quad({-5000, -5000, 10000, 10000});
    EXPECT_NEAR(AreaInside(all.data(), 6, Rect{0, 0, 540, 960}), 540.0 * 960.0, 1e-3);
}

TEST(TileSplitTest, AStraightGroundBecomesAGridOfWindowRectanglesLaidTheSameWay) {
    const Rect view{0, 0, 540, 960};
    struct Case { const char* name; float flipV; float shift; bool perRepetition; };
    const Case cases[] = {{"plain", 1, 0, false}, {"upside down, off the grid", -1, 0.37f, false},
                          {"a quad a repetition (a tiled sprite)", 1, 0, true}};
    for (const Case& c : cases) {
        std::vector<Vertex> ground = c.perRepetition ? QuadPerRepetition({-300, -200, 1000, 1300}) : Quad({-5000, -5000, 10000, 10000});
        for (Vertex& v : ground) v.uv = {v.uv.x + c.shift, v.uv.y * c.flipV};
        std::vector<Vertex> grid;
        ASSERT_TRUE(TileGridOver(ground.data(), static_cast<int>(ground.size()), view, grid)) << c.name;
        ASSERT_EQ(grid.size() % 6, 0u);
        double area = 0.0;
        for (size_t i = 0; i < grid.size(); i += 6) {
            const Vertex* q = &grid[i];
            // two triangles of one rectangle with window-aligned sides
            EXPECT_EQ(q[0].position.y, q[1].position.y) << c.name;
            EXPECT_EQ(q[1].position.x, q[2].position.x) << c.name;
            area += Area(q) + Area(q + 3);
            const Vec2 centre = (q[0].position + q[2].position) / 2.0f;
            const Vec2 uv = (q[0].uv + q[2].uv) / 2.0f;
            EXPECT_NEAR(uv.x, Fraction(centre.x / 100 + c.shift), 1e-3f) << c.name;
            EXPECT_NEAR(uv.y, Fraction(centre.y / 100 * c.flipV), 1e-3f) << c.name;
        }
        EXPECT_NEAR(area, 540.0 * 960.0, 1.0) << c.name;
        EXPECT_LE(grid.size(), 6u * 7 * 11) << c.name << ": one rectangle a visible repetition";
    }
}

TEST(TileSplitTest, ATurnedMisalignedOrMulticolouredGroundIsNotMadeAGrid) {
    const Rect view{0, 0, 540, 960};
    std::vector<Vertex> turned = Quad({-5000, -5000, 10000, 10000});
    for (Vertex& v : turned) v.uv = {v.position.x / 100 + v.position.y / 1000, v.position.y / 100};
    std::vector<Vertex> multicoloured = Quad({-5000, -5000, 10000, 10000});
    multicoloured[2].color = Color{1, 0, 0};
    // repetitions laid a whole number apart make one grid; one laid half a repetition off does not
    std::vector<Vertex> misaligned = QuadPerRepetition({-300, -200, 1000, 1300}, 37, 0.5f);
    std::vector<Vertex> out;
    EXPECT_FALSE(TileGridOver(turned.data(), 6, view, out));
    EXPECT_FALSE(TileGridOver(multicoloured.data(), 6, view, out));
    EXPECT_FALSE(TileGridOver(misaligned.data(), static_cast<int>(misaligned.size()), view, out));
    EXPECT_TRUE(out.empty());
}

TEST(AlphaBleedTest, InvisiblePixelsBesideVisibleOnesTakeTheirColourButStayInvisible) {
    // red, transparent black, transparent black, transparent black, half-transparent blue
    std::vector<uint8_t> row = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 128};
    BleedColourIntoTransparentPixels(row.data(), 5, 1);
    EXPECT_EQ(std::vector<uint8_t>(row.begin() + 4, row.begin() + 8), (std::vector<uint8_t>{255, 0, 0, 0}));
    // The middle pixel has no visible neighbour and stays black: colour moves one pixel, and not
    // onward from pixels that were just filled.
    EXPECT_EQ(std::vector<uint8_t>(row.begin() + 8, row.begin() + 12), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(row.begin() + 12, row.begin() + 16), (std::vector<uint8_t>{0, 0, 255, 0}));
}

}  // namespace
}  // namespace arc
