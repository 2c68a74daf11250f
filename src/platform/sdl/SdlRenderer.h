#pragma once
// Drawing through SDL2's renderer (OpenGL where there is one, SDL's software renderer otherwise).
//
// A frame is gathered first: the triangles between BeginFrame and EndFrame go into one list of
// vertices and draws (consecutive draws with the same texture and clip become one), leaving out
// what lies wholly outside the window or the clip, and what opaque ground drawn over the whole
// window hides (DrawDisjointTriangles). At EndFrame the list is drawn straight into
// the window (one clear, then the draws) and shown; unless it is the very list of the frame on
// show, in which case nothing is drawn or shown at all: the window keeps its picture (a still
// screen costs no fill) until it changes, the window is resized or uncovered (Invalidate). The
// last frame's list is kept, so a screenshot draws it again and reads it back.
//
// Textures are shared: RenderTextLine hands out the same texture for the same (text, size,
// outline) while it is alive, counting the holders; each holder calls ReleaseTexture once, and
// the last release frees the texture. Loaded images are freed by their one release.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"
#include "platform/sdl/GlGround.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SoftwareDrawing.h"

namespace arc {

class SdlRenderer : public IRenderer {
public:
    // Draws with `renderer`, which it owns from here on (destroyed with it).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureInfo LoadTexture(const std::string& path) override;
    void ReleaseTexture(TextureId id) override;
    TextureInfo RenderTextLine(std::string_view utf8, int pixelSize, int outlinePixels) override;
    float MeasureText(std::string_view utf8, int pixelSize) override;
    float LineHeight(int pixelSize) override;

    // Clears the window dark and the canvas area (Screen::CanvasViewport) with `clear`.
    void BeginFrame(Color clear) override;
    // Coordinates outside 0..1 repeat the texture (see TileSplit.h).
    void DrawTriangles(TextureId texture, const Vertex* vertices, int count) override;
    // Opaque triangles that fill the window (outside any clip) start the frame's list over:
    // what was gathered before them is hidden. A straight repeating texture is then laid as
    // a grid of window rectangles (TileSplit.h), the cheapest shape to fill.
    void DrawDisjointTriangles(TextureId texture, const Vertex* vertices, int count) override;
    // x, y of the rectangle is its top-left corner, in window pixels.
    void SetClip(const Rect* windowRect) override;
    void EndFrame() override;
    // PNG, or JPEG when the name ends in ".jpg" / ".jpeg"; the frame as shown, opaque.
    bool SaveScreenshot(const std::string& path) override;

    // Whether the last EndFrame drew and showed a picture (false: the same picture stayed).
    bool PresentedLastFrame() const { return presentedLast; }
    // The next frame is drawn and shown even if it is the same (the window lost its picture).
    void Invalidate() { invalid = true; }

    // Reads the drawable size and hands it to Screen; the size a frame is drawn at.
    void SyncOutputSize();
    int OutputWidth() const { return outputWidth; }
    int OutputHeight() const { return outputHeight; }
    // The SDL render driver in use ("opengl", "software", ...).
    std::string DriverName() const;
    size_t LiveTextureCount() const { return textures.size(); }
    // Draws in the frame gathered last (after culling and batching).
    size_t LastFrameDrawCount() const { return shown.draws.size(); }

private:
    struct TextKey {
        std::string text;
        int size = 0;
        int outline = 0;
        bool operator<(const TextKey& o) const { return std::tie(size, outline, text) < std::tie(o.size, o.outline, o.text); }
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        TextureInfo info;
        int holders = 1;
        bool isText = false;
        bool opaque = false;  // every pixel fully opaque (an image without transparency)
        bool uniform = false;  // every pixel the same colour: drawn as that colour, without sampling
        Color uniformColor;
        // For an image with see-through parts: one byte a block of OPAQUE_BLOCK x OPAQUE_BLOCK
        // pixels, row by row, not 0 where the block holds a see-through pixel, so that a piece
        // sampling only opaque pixels (a panel's inside) is drawn without blending.
        std::vector<uint8_t> seeThroughBlocks;
        int blocksX = 0, blocksY = 0;
        unsigned ground = 0;  // its copy for GlGround, made when it is first drawn as ground
        bool groundTried = false;
        // With SDL's software renderer, an opaque repeating image's pixels for FillRepeating.
        std::shared_ptr<const RepeatingImage> repeating;
        TextKey key;
    };

    // One draw of a frame: vertices [first, first + count) of the frame's list.
    struct Draw {
        SDL_Texture* texture = nullptr;
        bool blend = true;  // false: opaque triangles, written without reading what lies under them
        bool clipped = false;
        unsigned ground = 0;  // not 0: the rectangles of an untinted ground, drawn by GlGround with this texture
        const RepeatingImage* repeating = nullptr;  // not null: filled by SoftwareDrawing, coordinates unclamped
        int clip[4] = {0, 0, 0, 0};  // x, y, w, h in window pixels
        int first = 0;
        int count = 0;
        bool SameState(const Draw& o) const;
        bool operator==(const Draw& o) const { return SameState(o) && first == o.first && count == o.count; }
    };
    // Everything a frame draws, in order.
    struct Frame {
        int width = 0, height = 0;
        SDL_Color clear{0, 0, 0, 0};
        SDL_FRect canvas{0, 0, 0, 0};
        std::vector<SDL_Vertex> vertices;
        std::vector<Draw> draws;
        void Reset();
        bool SamePicture(const Frame& o) const;
    };

    TextureId Adopt(SDL_Texture* texture, int width, int height);
    void Submit(SDL_Texture* texture, bool opaqueTexture, const Vertex* vertices, int count, unsigned ground = 0,
                const RepeatingImage* repeating = nullptr);
    // The entry's repeating image when these triangles can be filled with it (one opaque colour).
    const RepeatingImage* RepeatingFor(const Entry& entry, const Vertex* vertices, int count) const;
    // Triangles of an image with see-through parts, in runs: those that sample only its opaque
    // pixels without blending, the others blended; in their order.
    void SubmitByOpacity(const Entry& entry, const Vertex* vertices, int count);
    // Triangles of a one-colour texture, as untextured triangles in that colour times theirs.
    void DrawPlain(Color tint, const Vertex* vertices, int count);
    void Render(const Frame& frame);

    SDL_Renderer* renderer;
    std::unique_ptr<GlGround> ground;  // null where SDL's renderer is not desktop OpenGL
    std::unique_ptr<SoftwareDrawing> software;  // with SDL's software renderer only
    bool repeatFill = false;  // and the window's pixels are 32-bit XRGB: opaque repeating images go to FillRepeating
    SdlFonts fonts;
    std::unordered_map<TextureId, Entry> textures;
    std::map<TextKey, TextureId> textCache;
    TextureId nextId = 1;
    // Released textures live on until no kept frame can draw them: those released before a
    // frame began are freed once it is shown.
    struct Gone {
        SDL_Texture* texture;
        unsigned ground;
        std::shared_ptr<const RepeatingImage> repeating;
    };
    std::vector<Gone> released, freedAfterThisFrame;
    void Free(const Gone& gone);

    int outputWidth = 1, outputHeight = 1;
    Frame building, shown;  // the frame being gathered; the last one drawn (kept for screenshots)
    bool haveFrame = false;
    bool presentedLast = false;
    bool invalid = true;

    bool clipping = false;
    Rect clip;
    std::vector<Vertex> tiles;
    std::vector<Vertex> plain;  // DrawPlain's tinted copy
};

}  // namespace arc
