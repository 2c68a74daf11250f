#pragma once
// Ground over the whole window, filled by OpenGL directly instead of through SDL's renderer.
//
// On a desktop without a graphics card the window is filled by Mesa's software renderer, and
// there a screen of textured ground costs far more through SDL's renderer (its shader tints
// every pixel by the vertex colour) than an untinted, opaque texture drawn as window-aligned
// rectangles, which Mesa fills on a much faster path of its own. The renderer hands this class
// the grid of rectangles an opaque ground becomes (TileSplit.h); the ground's image is copied
// the first time it is drawn so, in the layout that fast path reads (blue, green, red, alpha
// bytes), and the copy goes with the image (a course's ground and track: two a course).
//
// The draws go between SDL's own: SDL's queue is flushed first and every piece of OpenGL state
// touched is put back, so SDL's renderer finds the state it left. Only with SDL's "opengl"
// driver on a desktop; Create gives null elsewhere (the browser, SDL's software renderer).
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/Renderer.h"

namespace arc {

class GlGround {
public:
    static std::unique_ptr<GlGround> Create(SDL_Renderer* renderer);
    ~GlGround();
    GlGround(const GlGround&) = delete;
    GlGround& operator=(const GlGround&) = delete;

    // A copy of an opaque image SDL holds; 0 when it cannot be made.
    unsigned CopyOf(SDL_Texture* image, int width, int height);
    void Release(unsigned texture);
    // Rectangles as TileGridOver lays them (window pixels), filled with the texture unblended.
    void Draw(unsigned texture, const SDL_Vertex* vertices, int count, int windowWidth, int windowHeight);

    struct Gl;  // the OpenGL entry points, looked up once

private:
    GlGround(SDL_Renderer* renderer, std::unique_ptr<Gl> gl);
    bool Build();

    SDL_Renderer* renderer;
    std::unique_ptr<Gl> gl;
    unsigned program = 0;
    int sizeUniform = -1;
};

}  // namespace arc
