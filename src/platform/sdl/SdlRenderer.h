#pragma once
// Drawing through SDL2's renderer (OpenGL where there is one, SDL's software renderer otherwise).
//
// A frame is drawn into a texture the size of the window's drawable area and copied to the window
// at EndFrame; so the last finished frame can still be read for a screenshot after it was shown
// (SDL leaves the window's back buffer undefined after presenting). Renderers without target
// textures draw straight to the window and keep a copy of every frame instead.
//
// Textures are shared: RenderTextLine hands out the same texture for the same (text, size,
// outline) while it is alive, counting the holders; each holder calls ReleaseTexture once, and
// the last release frees the texture. Loaded images are freed by their one release.
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"
#include "platform/sdl/SdlFonts.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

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
    // x, y of the rectangle is its top-left corner, in window pixels.
    void SetClip(const Rect* windowRect) override;
    void EndFrame() override;
    // PNG, or JPEG when the name ends in ".jpg" / ".jpeg"; the frame as shown, opaque.
    bool SaveScreenshot(const std::string& path) override;

    // Reads the drawable size and hands it to Screen; the size a frame is drawn at.
    void SyncOutputSize();
    int OutputWidth() const { return outputWidth; }
    int OutputHeight() const { return outputHeight; }
    // The SDL render driver in use ("opengl", "software", ...).
    std::string DriverName() const;
    size_t LiveTextureCount() const { return textures.size(); }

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
        TextKey key;
    };

    TextureId Adopt(SDL_Texture* texture, int width, int height);
    bool EnsureFrameTarget();
    bool ReadFrame(std::vector<unsigned char>& rgba);
    void Submit(SDL_Texture* texture, const Vertex* vertices, int count);

    SDL_Renderer* renderer;
    SdlFonts fonts;
    std::unordered_map<TextureId, Entry> textures;
    std::map<TextKey, TextureId> textCache;
    TextureId nextId = 1;

    SDL_Texture* frameTarget = nullptr;
    bool canUseTargets = true;
    int outputWidth = 1, outputHeight = 1;
    int targetWidth = 0, targetHeight = 0;
    bool haveFrame = false;
    std::vector<unsigned char> keptFrame;  // only without target textures
    int keptWidth = 0, keptHeight = 0;

    bool clipping = false;
    Rect clip;
    std::vector<Vertex> tiles;
    std::vector<SDL_Vertex> batch;
};

}  // namespace arc
