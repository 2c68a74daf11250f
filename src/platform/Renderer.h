#pragma once
// What the engine asks of a drawing backend (SDL2 on the desktop and in the browser, a counting
// stand-in in headless runs). Everything is given in window pixels, origin top left; the engine
// does the camera and canvas maths before it calls the backend.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace arc {

using TextureId = uint32_t;  // 0 is "no texture": a plain coloured shape

struct Vertex {
    Vec2 position;  // window pixels, origin top left
    Color color;
    Vec2 uv;        // texture coordinates, 0..1, origin top left
};

struct TextureInfo {
    TextureId id = 0;
    int width = 0;
    int height = 0;
};

class IRenderer {
public:
    // A renderer that goes away takes the loaded sprites with it (Resources forgets them).
    virtual ~IRenderer();

    // Loads a PNG file; id 0 when it cannot be read.
    virtual TextureInfo LoadTexture(const std::string& path) = 0;
    virtual void ReleaseTexture(TextureId id) = 0;

    // Text: the UTF-8 line rasterized in white (alpha carries coverage) at a pixel size, with
    // an optional outline of that many pixels around the glyphs (drawn as its own texture).
    virtual TextureInfo RenderTextLine(std::string_view utf8, int pixelSize, int outlinePixels) = 0;
    // Width in pixels of the line at that size; line height (ascent + descent + gap).
    virtual float MeasureText(std::string_view utf8, int pixelSize) = 0;
    virtual float LineHeight(int pixelSize) = 0;

    virtual void BeginFrame(Color clear) = 0;
    // Triangles (count a multiple of 3), textured when the id is not 0.
    virtual void DrawTriangles(TextureId texture, const Vertex* vertices, int count) = 0;
    // The same, for triangles that do not overlap one another (a triangulated outline, a grid of
    // tiles): when they are opaque and fill the whole window, nothing drawn before them can be
    // seen, and a backend may leave it undrawn.
    virtual void DrawDisjointTriangles(TextureId texture, const Vertex* vertices, int count) {
        DrawTriangles(texture, vertices, count);
    }
    // Limits drawing to a window rectangle (x, y its top-left corner, window pixels); null lifts the limit.
    virtual void SetClip(const Rect* windowRect) = 0;
    virtual void EndFrame() = 0;

    // Writes the last finished frame as a PNG; false when it cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

}  // namespace arc
