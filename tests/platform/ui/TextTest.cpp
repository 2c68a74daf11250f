#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

// The headless font: every character 0.6 x the pixel size wide, lines 1.17 x the size high.
namespace arc {
namespace {

struct WrapCase {
    const char* what;
    const char* text;
    float maxWidth;  // pixels, at 10 pixels per em: 6 pixels a character
    std::vector<std::string> lines;
    bool splitWord;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.what; }

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, LinesBreakBeforeTheWordThatWouldNotFit) {
    const WrapCase& c = GetParam();
    HeadlessRenderer metrics;
    TextLayout layout;
    layout.Build(c.text, 10, c.maxWidth, 1.0f, metrics);
    std::vector<std::string> lines;
    for (size_t i = 0; i < layout.Lines().size(); ++i) lines.emplace_back(layout.LineText(c.text, i));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(layout.SplitWord(), c.splitWord);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    ::testing::Values(WrapCase{"two words fit, the third wraps", "aaaa bbbb cccc", 60, {"aaaa bbbb", "cccc"}, false},
                      WrapCase{"new lines always break", "one\ntwo three", TextLayout::NO_WRAP, {"one", "two three"}, false},
                      WrapCase{"an empty paragraph keeps its line", "a\n\nb", 60, {"a", "", "b"}, false},
                      WrapCase{"a word wider than the line is split", "aaaaaaaaaaaa", 30, {"aaaaa", "aaaaa", "aa"}, true},
                      WrapCase{"letters are measured, not bytes", "Glaciär över", 43, {"Glaciär", "över"}, false},
                      WrapCase{"trailing spaces do not count", "ab   ", 12, {"ab"}, false}));

struct FitCase {
    const char* what;
    const char* text;
    Vec2 size;  // canvas units (half as many window pixels)
    int fontSize;
    int expectedSize;
    size_t expectedLines;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class BestFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(BestFitTest, ALabelShrinksOnlyAsFarAsItMustToFit) {
    const FitCase& c = GetParam();
    test::UiEngine t;
    Text* label = test::UiEngine::AddUi(t.canvas, "Label", {0, 0, c.size.x, c.size.y})->AddComponent<Text>();
    label->text = c.text;
    label->fontSize = c.fontSize;
    label->bestFit = true;
    label->minFontSize = 10;
    t.Frame();
    EXPECT_EQ(label->FontSizeUsed(), c.expectedSize);
    EXPECT_EQ(label->LineCount(), c.expectedLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestFitTest,
    ::testing::Values(
        // At 40 (20 px) the text takes two lines, 46.8 px high in a 30 px box; at 28 (14 px) one
        // line of 117.6 px fits the 120 px width; at 29 (15 px) it wraps again and is too high.
        FitCase{"a long text shrinks to the largest size that fits", "aaaa bbbb cccc", {240, 60}, 40, 28, 1},
        FitCase{"a short text keeps its size", "ok", {240, 60}, 40, 40, 1},
        FitCase{"a word that never fits stops at the smallest size", "Utmaningsrekord", {60, 20}, 40, 10, 2}));

struct AlignCase {
    TextAnchor alignment;
    Vec2 topLeft;  // window pixels of the glyph quad
};

class TextAlignmentTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignmentTest, TheLinePlacesItselfInsideTheRectangle) {
    test::UiEngine t;
    // The rectangle covers window pixels x 50..250, y 760..860; "ab" at 20 px is a 24 x 23 texture,
    // its line 23.4 px high.
    Text* label = test::UiEngine::AddUi(t.canvas, "Label", {100, 200, 400, 200})->AddComponent<Text>();
    label->text = "ab";
    label->alignment = GetParam().alignment;
    t.Frame();
    ASSERT_EQ(t.renderer().batches.size(), 1u);
    const Vertex* quad = t.renderer().batches[0].vertices.data();
    EXPECT_EQ(quad[1].position, GetParam().topLeft);  // the second corner is the upper left
    EXPECT_EQ(quad[2].position, (GetParam().topLeft + Vec2{24, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignmentTest,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, {50, 760}},
                                           AlignCase{TextAnchor::MiddleCenter, {138, 798}},
                                           AlignCase{TextAnchor::LowerRight, {226, 837}}));

TEST(TextTest, TexturesAreMadeWhenTheTextChangesAndReleasedWithTheLabel) {
    test::UiEngine t;
    GameObject* object = test::UiEngine::AddUi(t.canvas, "Label", {0, 0, 400, 100});
    Text* label = object->AddComponent<Text>();
    label->text = "Start";
    label->outlineWidth = 4;
    t.Frames(3);
    EXPECT_EQ(t.renderer().linesRendered, 2);  // the glyphs and the outline, once
    EXPECT_EQ(t.renderer().batches.size(), 2u);
    object->transform().SetLocalScale({1.1f, 1.1f, 1});  // a pulse scales the drawn quads only
    t.Frame();
    EXPECT_EQ(t.renderer().linesRendered, 2);
    label->text = "Stopp";
    t.Frame();
    EXPECT_EQ(t.renderer().linesRendered, 4);
    EXPECT_EQ(t.renderer().texturesReleased, 2);
    t.world().Destroy(object);
    t.Frame();
    EXPECT_EQ(t.renderer().texturesReleased, 4);
}

TEST(TextTest, TheOutlineIsDrawnUnderTheGlyphsInItsColourWithTheLabelsAlpha) {
    test::UiEngine t;
    Text* label = test::UiEngine::AddUi(t.canvas, "Label", {0, 0, 400, 100})->AddComponent<Text>();
    label->text = "Go";
    label->color = Color{1, 1, 0, 0.5f};
    label->outlineColor = Color{0, 0, 1, 1};
    label->outlineWidth = 4;  // 2 pixels
    t.Frame();
    const auto& b = t.renderer().batches;
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].vertices[1].color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(b[1].vertices[1].color, (Color{1, 1, 0, 0.5f}));
    EXPECT_EQ(b[0].vertices[1].position, (b[1].vertices[1].position - Vec2{2, 2}));
}

}  // namespace
}  // namespace arc
