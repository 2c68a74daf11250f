#pragma once
// Drawing a frame's triangles with SDL's software renderer, the one used on a desktop without a
// graphics card (see SdlBackend: there Mesa's OpenGL in software costs several times the memory
// for the same picture).
//
// SDL fills textured triangles in software a texel at a time, unfiltered, and takes any two
// triangles that make an upright rectangle for a copy of the texture, reading its corners from
// the rectangle's top-left and bottom-right: a car turned a quarter turn would come out unturned.
// So every rectangle a frame draws (two triangles sharing a diagonal, the texture laid on it
// unsheared: sprites, tiles, panels) is drawn here as a copy of its part of the texture,
// filtered, turned and mirrored as it is laid; an upright one is snapped to whole pixels, so
// that neighbouring tiles meet without a gap. Only the other triangles go to SDL as triangles,
// each with its own vertices so that SDL pairs none of them.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace arc {

// A texture's part drawn over a rectangle, or a plain colour filling one.
struct SoftwareRectangle {
    SDL_Rect source{0, 0, 0, 0};   // texels (unused without a texture)
    SDL_FRect target{0, 0, 0, 0};  // window pixels, before turning about its centre
    double degrees = 0.0;          // clockwise on the screen
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    // Not turned and not mirrored: `target` is whole pixels, its edges rounded.
    bool upright = false;
};

// Whether the six vertices (two triangles) draw such a rectangle, and which. `textureWidth` and
// `textureHeight` are 0 for untextured triangles.
bool FindRectangle(const SDL_Vertex* six, int textureWidth, int textureHeight, SoftwareRectangle& out);

// An opaque image whose width and height are powers of two, kept in the window's pixel layout
// (0xXXRRGGBB) for FillRepeating.
struct RepeatingImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // From RGBA bytes; empty (width 0) when the sizes are not powers of two.
    static RepeatingImage FromRgba(const unsigned char* rgba, int width, int height);
};

// Fills opaque triangles in one colour times a repeating image (texture coordinates may run
// far beyond 0..1: the image repeats) straight into a 32-bit XRGB surface, inside `clip`. Pixels
// whose centres lie inside a triangle are filled, those on a shared side by exactly one of the
// two triangles, so a mesh has neither gaps nor seams. Nearest texel, as SDL's triangles.
void FillRepeating(SDL_Surface* target, const SDL_Rect& clip, const RepeatingImage& image, SDL_Color tint,
                   const SDL_Vertex* vertices, int count);

// Draws the triangles with `texture` (may be null), blended or not, in their order.
class SoftwareDrawing {
public:
    explicit SoftwareDrawing(SDL_Renderer* renderer) : renderer(renderer) {}
    void Draw(SDL_Texture* texture, bool blend, const SDL_Vertex* vertices, int count);
    // Whether the window's pixels can take FillRepeating.
    bool CanFillRepeating() const;
    // Opaque triangles of one colour with a repeating image, unclamped texture coordinates;
    // `clip` null for the whole window.
    void DrawRepeating(const RepeatingImage& image, const SDL_Vertex* vertices, int count, const SDL_Rect* clip);

private:
    void FlushTriangles(SDL_Texture* texture, bool blend, const SDL_Vertex* vertices);
    void DrawRectangle(SDL_Texture* texture, bool blend, const SoftwareRectangle& r);

    SDL_Renderer* renderer;
    int pendingFirst = 0, pendingCount = 0;
    std::vector<int> indices;  // 0, 1, 2, ...: no two triangles share a vertex
    std::vector<SDL_Vertex> kept;
};

}  // namespace arc
