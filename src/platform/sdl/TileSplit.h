#pragma once
// Repeating textures for a renderer that clamps: SDL_RenderGeometry samples a texture only
// inside 0..1, while ground, track and tiled shapes lay their textures with coordinates that run
// far beyond 1. These helpers cut such triangles along the texture's repeat edges so that every
// piece lies inside one repetition, and move its coordinates back into 0..1.
#include <vector>

#include "platform/Renderer.h"

namespace arc {

// True when every texture coordinate lies in 0..1 (with a little slack for rounding): the
// triangles can be drawn as they are. Sprites take this path.
bool InsideOneTile(const Vertex* vertices, int count);

// Appends to `out` the triangles (count a multiple of 3) cut at every whole texture coordinate,
// each piece's coordinates shifted into 0..1. Position, colour and coordinates are interpolated
// linearly, which matches how the triangles would have been drawn. Parts outside `view` (window
// pixels; x, y is the top-left corner) are dropped first, so a huge ground polygon costs only the
// repetitions that can be seen. A triangle that would need absurdly many pieces (broken data) is
// drawn once with clamped coordinates instead.
void SplitAtTileEdges(const Vertex* vertices, int count, const Rect& view, std::vector<Vertex>& out);

// The area, in square pixels, of the parts of the triangles inside `view`. For triangles that do
// not overlap it reaches the view's own area only when they cover the view.
double AreaInside(const Vertex* vertices, int count, const Rect& view);

// When the triangles lay their texture straight (not turned: u follows x, v follows y, linearly)
// in one colour, appends the whole `view` as a grid of rectangles, one a repetition, two
// triangles each, laid exactly as the triangles lay it, and returns true; else appends nothing.
// For triangles that cover the view this is the same picture in fewer, simpler pieces.
bool TileGridOver(const Vertex* vertices, int count, const Rect& view, std::vector<Vertex>& out);

}  // namespace arc
