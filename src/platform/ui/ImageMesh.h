#pragma once
// The shapes an Image draws, in its object's local space (canvas units), added to a draw
// context. Texture coordinates cover the whole sprite (origin top left).
#include "platform/Math.h"

namespace arc {

struct Sprite;
class UiDrawContext;

class ImageMesh {
public:
    static void Simple(UiDrawContext& ctx, const Rect& rect, Color color);
    // Nine slices: the sprite's borders (pixels) keep their size, border / pixelsPerUnitMultiplier
    // canvas units, shrunk in proportion when the rectangle is too small for both; the edges
    // stretch along and the centre both ways (left out without fillCenter).
    static void Sliced(UiDrawContext& ctx, const Rect& rect, const Sprite& sprite, float pixelsPerUnitMultiplier,
                       bool fillCenter, Color color);
    // The part `amount` (0..1) of the rectangle from one edge. Origin: horizontal 0 left,
    // 1 right; vertical 0 bottom, 1 top.
    static void FilledLinear(UiDrawContext& ctx, const Rect& rect, bool vertical, int origin, float amount, Color color);
    // A sector of `amount` x 360 degrees around the centre, starting at the origin side (0 bottom,
    // 1 right, 2 top, 3 left). Angles are measured on the rectangle squashed to a square, so a
    // quarter of the amount always reaches a corner-to-corner quarter.
    static void FilledRadial(UiDrawContext& ctx, const Rect& rect, int origin, bool clockwise, float amount, Color color);
};

}  // namespace arc
