#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "SdlTestSupport.h"
#include "TestDisplay.h"
#include "platform/Screen.h"

namespace arc {
namespace {

using testing::Image;

constexpr uint32_t RED = 0xff0000, GREEN = 0x00ff00, BLUE = 0x0000ff, WHITE = 0xffffff, BLACK = 0x000000;
const Color BACKGROUND{0.2f, 0.4f, 0.6f, 1.0f};
// BACKGROUND in bytes: 0.2 * 255 = 51 = 0x33, 0.4 * 255 = 102 = 0x66 and 0.6 * 255 = 153 = 0x99.
// Change both together.
constexpr uint32_t BACKGROUND_RGB = 0x336699;

::testing::AssertionResult ColourNear(const Image& image, int x, int y, uint32_t expected, int tolerance = 12) {
    // Rgb does not check its arguments, so a probe outside the picture has to fail here before it
    // indexes the pixels.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return ::testing::AssertionFailure() << "outside the image";
    const uint32_t actual = image.Rgb(x, y);
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xff), e = static_cast<int>((expected >> shift) & 0xff);
        // Each channel is compared on its own. With the default of 12, an expected 0x33 (51)
        // accepts 39 to 63.
        if (std::abs(a - e) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d, %d) is #%06x, expected #%06x", x, y, actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// Two triangles covering the rectangle, texture coordinates from uv0 at the top left to uv1.
void DrawQuad(IRenderer& r, TextureId texture, Rect area, Color color, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1}) {
    const Vec2 lo = area.Min(), hi = area.Max();
    // Both triangles share the diagonal from lo to hi, so they cover the rectangle without gap or
    // overlap.
    const Vertex v[6] = {{lo, color, uv0}, {{hi.x, lo.y}, color, {uv1.x, uv0.y}}, {hi, color, uv1},
                         {lo, color, uv0}, {hi, color, uv1}, {{lo.x, hi.y}, color, {uv0.x, uv1.y}}};
    r.DrawTriangles(texture, v, 6);
}

// 4 x 4 pixels: red, green / blue, white quadrants.
std::vector<uint8_t> Quadrants() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint32_t c = y < 2 ? (x < 2 ? RED : GREEN) : (x < 2 ? BLUE : WHITE);
            rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255});
        }
    return rgba;
}

// Every case with OpenGL (Mesa's, on the test display) and with SDL's software renderer: the
// same picture either way.
class SdlRendererTest : public ::testing::TestWithParam<SdlOptions::Drawing> {
protected:
    void Open(int width, int height) {
        std::string why;
        backend = testing::OpenTestWindow(width, height, why, GetParam());
        if (!backend) GTEST_SKIP() << why;
        const bool software = backend->Drawing().DriverName() == "software";
        if (software != (GetParam() == SdlOptions::Drawing::Software)) GTEST_SKIP() << "no such renderer on this display";
        InputState input;
        backend->PollEvents(input);
    }
    Image Shot(const std::string& name) {
        const std::string path = testing::TempPath(name);
        EXPECT_TRUE(backend->Renderer().SaveScreenshot(path));
        Image image = testing::ReadPng(path);
        std::remove(path.c_str());
        return image;
    }
    // The quadrants image, loaded by the renderer from a PNG file.
    static TextureInfo LoadQuadrants(IRenderer& r) {
        const std::string png = testing::WritePng("quadrants.png", 4, 4, Quadrants());
        const TextureInfo image = r.LoadTexture(png);
        std::remove(png.c_str());
        return image;
    }
    std::unique_ptr<SdlBackend> backend;
};

TEST_P(SdlRendererTest, ShapesImagesRepeatedImagesAndTextAppearInTheScreenshot) {
    Open(540, 960);
    if (!backend) return;
    IRenderer& r = backend->Renderer();
    const TextureInfo image = LoadQuadrants(r);
    ASSERT_NE(image.id, 0u);
    EXPECT_EQ(image.width, 4);
    const TextureInfo text = r.RenderTextLine("Åäö Glaciär", 40, 0);
    ASSERT_NE(text.id, 0u);
    EXPECT_NEAR(text.width, r.MeasureText("Åäö Glaciär", 40), 2.0f);

    r.BeginFrame(BACKGROUND);
    DrawQuad(r, 0, {20, 20, 100, 100}, Color{1, 0, 0});
    DrawQuad(r, image.id, {200, 20, 200, 200}, Color::White());
    DrawQuad(r, image.id, {20, 300, 400, 200}, Color::White(), {0, 0}, {2, 1});
    DrawQuad(r, text.id, {20, 600, float(text.width), float(text.height)}, Color::Black());
    r.EndFrame();

    const Image shot = Shot("frame.png");
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    EXPECT_TRUE(ColourNear(shot, 500, 900, BACKGROUND_RGB));
    EXPECT_TRUE(ColourNear(shot, 70, 70, RED));
    struct Probe { int x, y; uint32_t colour; };
    const Probe probes[] = {{250, 70, RED}, {350, 70, GREEN}, {250, 170, BLUE}, {350, 170, WHITE},
                            // the same image twice across, from texture coordinates 0..2
                            {70, 350, RED}, {170, 350, GREEN}, {270, 350, RED}, {370, 350, GREEN}, {270, 450, BLUE}};
    for (const Probe& p : probes) EXPECT_TRUE(ColourNear(shot, p.x, p.y, p.colour));
    int inked = 0;
    for (int y = 600; y < 600 + text.height; ++y)
        for (int x = 20; x < 20 + text.width; ++x) inked += ColourNear(shot, x, y, BLACK, 40) ? 1 : 0;
    EXPECT_GT(inked, text.width * text.height / 10) << "the text left too little ink";
}

// A one-colour image (a dimming layer) is drawn as its colour times the tint, blended by its alpha.
TEST_P(SdlRendererTest, AOneColourImageDrawsAsItsColourTimesTheTint) {
    Open(540, 960);
    if (!backend) return;
    IRenderer& r = backend->Renderer();
    std::vector<uint8_t> swatch;
    for (int i = 0; i < 16; ++i) swatch.insert(swatch.end(), {200, 100, 50, 128});
    const std::string png = testing::WritePng("swatch.png", 4, 4, swatch);
    const TextureInfo image = r.LoadTexture(png);
    std::remove(png.c_str());
    ASSERT_NE(image.id, 0u);
    r.BeginFrame(BACKGROUND);
    DrawQuad(r, image.id, {0, 0, 540, 960}, Color{0.5f, 1, 1, 1});
    DrawQuad(r, image.id, {100, 100, 100, 100}, Color{1, 1, 1, 0});  // fully faded: nothing
    r.EndFrame();
    const Image shot = Shot("swatch.png");
    // (100, 100, 50) at half strength over #336699
    EXPECT_TRUE(ColourNear(shot, 300, 500, 0x4c6565, 3));
    EXPECT_TRUE(ColourNear(shot, 150, 150, 0x4c6565, 3));
}

// A panel image, see-through round an opaque inside: pieces that sample only the inside are drawn
// without blending (a draw of their own), pieces that can reach the edge's pixels blend.
TEST_P(SdlRendererTest, OnlyPiecesOfAPanelThatSampleItsOpaqueInsideSkipBlending) {
    Open(540, 960);
    if (!backend) return;
    auto& r = static_cast<SdlRenderer&>(backend->Renderer());
    std::vector<uint8_t> panel;  // 16 x 16, a see-through border 4 pixels wide, white inside
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            panel.insert(panel.end(), {255, 255, 255, uint8_t(inside ? 255 : 0)});
        }
    const std::string png = testing::WritePng("panel.png", 16, 16, panel);
    const TextureInfo image = r.LoadTexture(png);
    std::remove(png.c_str());
    ASSERT_NE(image.id, 0u);
    struct Case { const char* name; float from, to; bool opaque; };
    const Case cases[] = {
        {"well inside", 0.4f, 0.6f, true},
        {"filtering reaches the border", 0.25f, 0.75f, false},
        {"the whole image", 0.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        r.BeginFrame(BACKGROUND);
        DrawQuad(r, image.id, {0, 0, 160, 160}, Color::White());  // blends
        DrawQuad(r, image.id, {200, 200, 100, 100}, Color::White(), {c.from, c.from}, {c.to, c.to});
        r.EndFrame();
        EXPECT_EQ(r.LastFrameDrawCount(), c.opaque ? 2u : 1u) << c.name;
        const Image shot = Shot("panel.png");
        EXPECT_TRUE(ColourNear(shot, 10, 10, BACKGROUND_RGB)) << c.name;
        EXPECT_TRUE(ColourNear(shot, 80, 80, WHITE)) << c.name;
        EXPECT_TRUE(ColourNear(shot, 250, 250, WHITE)) << c.name;
    }
}

// Ground over the whole window hides what lies under it, and only when nothing can show through.
TEST_P(SdlRendererTest, OpaqueGroundOverTheWholeWindowLeavesWhatItHidesUndrawn) {
    Open(540, 960);
    if (!backend) return;
    auto& r = static_cast<SdlRenderer&>(backend->Renderer());
    const TextureInfo image = LoadQuadrants(r);
    ASSERT_NE(image.id, 0u);
    // A ground quad far larger than the window, its image repeating every 200 pixels.
    auto ground = [&](Color color) {
        const Vec2 lo{-1000, -1000}, hi{2000, 2000};
        auto at = [&](float x, float y) { return Vertex{{x, y}, color, {x / 200, y / 200}}; };
        const Vertex v[6] = {at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y)};
        r.DrawDisjointTriangles(image.id, v, 6);
    };
    const Rect clip{0, 0, 270, 960};
    struct Case { const char* name; Color ground; bool clipped; size_t draws; uint32_t at_150_150; };
    const Case cases[] = {
        {"opaque", Color::White(), false, 2, WHITE},  // the ground's own pixel; the red under it is gone
        {"see-through", Color{1, 1, 1, 0.5f}, false, 3, 0xff8080},
        {"clipped", Color::White(), true, 3, WHITE},
    };
    for (const Case& c : cases) {
        r.BeginFrame(BACKGROUND);
        DrawQuad(r, 0, {100, 100, 100, 100}, Color{1, 0, 0});
        if (c.clipped) r.SetClip(&clip);
        ground(c.ground);
        r.SetClip(nullptr);
        DrawQuad(r, 0, {300, 700, 50, 50}, Color{0, 0, 1});
        r.EndFrame();
        EXPECT_EQ(r.LastFrameDrawCount(), c.draws) << c.name;
        const Image shot = Shot("ground.png");
        EXPECT_TRUE(ColourNear(shot, 150, 150, c.at_150_150, 16)) << c.name;
        EXPECT_TRUE(ColourNear(shot, 325, 725, BLUE)) << c.name;
        if (c.clipped) continue;
        // Each repetition in its place: red top left, white bottom right of every 200-pixel cell.
        EXPECT_TRUE(ColourNear(shot, 450, 450, c.ground.a < 1 ? 0x99334cu : RED, 16)) << c.name;
        EXPECT_TRUE(ColourNear(shot, 350, 550, c.ground.a < 1 ? 0x99b2ccu : WHITE, 16)) << c.name;
    }
}

TEST_P(SdlRendererTest, AWideWindowKeepsDarkBarsBesideTheCanvasAndClipsToTheRectangle) {
    Open(1000, 1000);
    if (!backend) return;
    IRenderer& r = backend->Renderer();
    const Rect view = Screen::CanvasViewport();
    ASSERT_NEAR(view.x, 218.75f, 0.5f);
    r.BeginFrame(BACKGROUND);
    const Rect clip{300, 300, 100, 100};
    r.SetClip(&clip);
    DrawQuad(r, 0, {0, 0, 1000, 1000}, Color{1, 0, 0});
    r.SetClip(nullptr);
    r.EndFrame();

    const Image shot = Shot("wide.png");
    ASSERT_EQ(shot.width, 1000);
    EXPECT_TRUE(ColourNear(shot, 100, 500, BLACK, 2));
    EXPECT_TRUE(ColourNear(shot, 900, 500, BLACK, 2));
    EXPECT_TRUE(ColourNear(shot, 350, 350, RED));
    EXPECT_TRUE(ColourNear(shot, 250, 350, BACKGROUND_RGB));
    EXPECT_TRUE(ColourNear(shot, 350, 450, BACKGROUND_RGB));
}

TEST_P(SdlRendererTest, AResizedWindowIsDrawnAndShotAtItsNewSize) {
    Open(540, 960);
    if (!backend) return;
    SDL_SetWindowSize(backend->Window(), 800, 600);
    InputState input;
    for (int i = 0; i < 100 && Screen::WindowPixelWidth() != 800; ++i) {
        SDL_Delay(10);
        backend->PollEvents(input);
    }
    ASSERT_EQ(Screen::WindowPixelWidth(), 800);
    ASSERT_EQ(Screen::WindowPixelHeight(), 600);
    backend->Renderer().BeginFrame(BACKGROUND);
    backend->Renderer().EndFrame();
    const Image shot = Shot("resized.png");
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    EXPECT_TRUE(ColourNear(shot, 400, 300, BACKGROUND_RGB));
    EXPECT_TRUE(ColourNear(shot, 100, 300, BLACK, 2));
}

TEST_P(SdlRendererTest, ScreenshotsEndingInJpgAreWrittenAsJpeg) {
    Open(540, 960);
    if (!backend) return;
    backend->Renderer().BeginFrame(BACKGROUND);
    backend->Renderer().EndFrame();
    const std::string path = testing::TempPath("Screenshot.jpg");
    ASSERT_TRUE(backend->Renderer().SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    unsigned char magic[2] = {};
    in.read(reinterpret_cast<char*>(magic), 2);
    EXPECT_EQ(magic[0], 0xFF);
    EXPECT_EQ(magic[1], 0xD8);
    std::remove(path.c_str());
}

TEST_P(SdlRendererTest, TheSameTextSharesOneTextureThatTheLastReleaseFrees) {
    Open(540, 960);
    if (!backend) return;
    SdlRenderer& r = backend->Drawing();
    const size_t before = r.LiveTextureCount();
    const TextureInfo a = r.RenderTextLine("Tid 0:12", 48, 0);
    const TextureInfo b = r.RenderTextLine("Tid 0:12", 48, 0);
    const TextureInfo outline = r.RenderTextLine("Tid 0:12", 48, 3);
    EXPECT_EQ(a.id, b.id);
    EXPECT_NE(outline.id, a.id);
    EXPECT_EQ(outline.width, a.width + 6);
    EXPECT_EQ(outline.height, a.height + 6);
    EXPECT_EQ(r.LiveTextureCount(), before + 2);
    r.ReleaseTexture(a.id);
    EXPECT_EQ(r.LiveTextureCount(), before + 2) << "one holder is left";
    r.ReleaseTexture(b.id);
    r.ReleaseTexture(outline.id);
    EXPECT_EQ(r.LiveTextureCount(), before);
    EXPECT_NE(r.RenderTextLine("Tid 0:12", 48, 0).id, a.id) << "a freed text is made anew";
}

TEST_P(SdlRendererTest, OddTextNeverCrashes) {
    Open(540, 960);
    if (!backend) return;
    IRenderer& r = backend->Renderer();
    EXPECT_EQ(r.RenderTextLine("", 40, 0).id, 0u);
    EXPECT_EQ(r.RenderTextLine("", 40, 0).width, 0);
    for (const char* odd : {"\xF0\x9F\x98\x80 \xE4\xB8\xAD", "\xff\xfe broken", "x"}) {
        const TextureInfo t = r.RenderTextLine(odd, 40, 2);
        EXPECT_NE(t.id, 0u) << odd;
        EXPECT_GT(r.MeasureText(odd, 40), 0.0f) << odd;
    }
    EXPECT_NEAR(r.LineHeight(100), 116.0f, 4.0f);
    EXPECT_NE(r.RenderTextLine("huge", 100000, 0).id, 0u);
}

// Sprites turned and mirrored lie as their texture coordinates say (SDL's software renderer
// would take a quarter-turned one for an upright copy), and a mesh cut at odd fractions of a
// pixel leaves no pixel unfilled between its triangles.
TEST_P(SdlRendererTest, TurnedAndMirroredSpritesLieAsLaidAndAGroundMeshHasNoGaps) {
    Open(540, 960);
    if (!backend) return;
    IRenderer& r = backend->Renderer();
    const TextureInfo image = LoadQuadrants(r);
    ASSERT_NE(image.id, 0u);
    struct Case {
        const char* name;
        float degrees;
        bool mirrored;  // the texture's u runs right to left before turning
    };
    const Case cases[] = {{"upright", 0, false}, {"a quarter turn", 90, false}, {"mirrored", 0, true},
                          {"a quarter turn mirrored", 90, true}, {"thirty degrees", 30, false}, {"upside down", 180, false}};
    for (const Case& c : cases) {
        const float radians = c.degrees * 3.14159265f / 180.0f, cs = std::cos(radians), sn = std::sin(radians);
        const Vec2 centre{270, 300};
        // Where a point of the upright 200 x 200 sprite (offsets from its centre) lies once turned.
        auto at = [&](float dx, float dy) { return Vec2{centre.x + dx * cs - dy * sn, centre.y + dx * sn + dy * cs}; };
        const float u0 = c.mirrored ? 1.0f : 0.0f, u1 = 1.0f - u0;
        const Vertex tl{at(-100, -100), Color::White(), {u0, 0}}, tr{at(100, -100), Color::White(), {u1, 0}};
        const Vertex br{at(100, 100), Color::White(), {u1, 1}}, bl{at(-100, 100), Color::White(), {u0, 1}};
        const Vertex quad[6] = {tl, tr, br, tl, br, bl};
        r.BeginFrame(BACKGROUND);
        r.DrawTriangles(image.id, quad, 6);
        // A ground patch of many thin triangles whose corners fall between pixels, its image
        // repeating every 37.3 pixels.
        std::vector<Vertex> mesh;
        auto ground = [&](float x, float y) { return Vertex{{x, y}, Color::White(), {x / 37.3f, y / 37.3f}}; };
        for (int i = 0; i < 40; ++i) {
            const float x0 = 20.3f + i * 12.37f, x1 = x0 + 12.37f;
            mesh.insert(mesh.end(), {ground(x0, 600.4f), ground(x1, 611.9f), ground(x1, 900.6f)});
            mesh.insert(mesh.end(), {ground(x0, 600.4f), ground(x1, 900.6f), ground(x0, 889.1f)});
        }
        r.DrawTriangles(image.id, mesh.data(), static_cast<int>(mesh.size()));
        r.EndFrame();
        const Image shot = Shot("turned.png");
        // The quadrants' centres, 50 pixels from the sprite's centre along its turned axes.
        const uint32_t left = c.mirrored ? GREEN : RED, right = c.mirrored ? RED : GREEN;
        const uint32_t lowerLeft = c.mirrored ? WHITE : BLUE, lowerRight = c.mirrored ? BLUE : WHITE;
        const Vec2 p[4] = {at(-50, -50), at(50, -50), at(-50, 50), at(50, 50)};
        const uint32_t expected[4] = {left, right, lowerLeft, lowerRight};
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(ColourNear(shot, static_cast<int>(p[k].x), static_cast<int>(p[k].y), expected[k], 40)) << c.name << " corner " << k;
        int gaps = 0;
        for (int y = 613; y < 888; ++y)
            for (int x = 22; x < 512; ++x) gaps += ColourNear(shot, x, y, BACKGROUND_RGB, 6) ? 1 : 0;
        EXPECT_EQ(gaps, 0) << c.name << ": the background shows between the ground's triangles";
    }
}

// Left to choose, the game draws with SDL's software renderer on a display without a graphics
// card (Xvfb), and with OpenGL when asked to.
TEST(SdlDrawingChoice, WithoutAGraphicsCardTheGameDrawsInSoftwareUnlessAskedForOpenGl) {
    unsetenv("ARC_DRAWING");  // the choice is the game's here
    std::string why;
    auto automatic = testing::OpenTestWindow(320, 480, why);
    if (!automatic) GTEST_SKIP() << why;
    if (!testing::TestDisplayIsPrivateXvfb()) GTEST_SKIP() << "the display may have a graphics card";
    EXPECT_EQ(automatic->Drawing().DriverName(), "software");
    automatic.reset();
    auto gpu = testing::OpenTestWindow(320, 480, why, SdlOptions::Drawing::Gpu);
    ASSERT_NE(gpu, nullptr) << why;
    EXPECT_EQ(gpu->Drawing().DriverName(), "opengl");
}

INSTANTIATE_TEST_SUITE_P(Drawings, SdlRendererTest, ::testing::Values(SdlOptions::Drawing::Gpu, SdlOptions::Drawing::Software),
                         [](const ::testing::TestParamInfo<SdlOptions::Drawing>& info) {
                             return info.param == SdlOptions::Drawing::Gpu ? std::string("OpenGl") : std::string("Software");
                         });

}  // namespace
}  // namespace arc
