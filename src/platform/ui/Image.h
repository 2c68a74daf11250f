#pragma once
// A sprite (or a plain coloured rectangle when there is none) over the object's rectangle.
//
// type: Simple stretches the sprite; Sliced keeps the sprite's nine-slice borders at their size
// (see ImageMesh::Sliced), falling back to Simple for a sprite without borders; Filled shows
// fillAmount (0..1) of it by fillMethod, for progress bars and timers. preserveAspect (Simple and
// Filled) fits the sprite's shape inside the rectangle, placed by the pivot.
//
// coverWindow makes a Simple image a backdrop (the dim behind a popup, a screen's plain
// background): wherever its rectangle reaches an edge of the canvas, the image carries on to the
// window's edge, over the margins that a window of another shape leaves beside or above the
// letterboxed canvas. Only the drawing grows; the rectangle, and so the layout of the children
// on it, stays the canvas's.
#include "platform/Resources.h"
#include "platform/ui/Graphic.h"

namespace arc {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const Sprite* sprite = nullptr;
    Type type = Type::Simple;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;
    bool coverWindow = false;

    // Sizes the rectangle to the sprite's pixels (one canvas unit per pixel).
    void SetNativeSize();
    void Draw(UiDrawContext& ctx) override;

private:
    Rect FittedRect(const UiDrawContext& ctx) const;
    // The window pixels a coverWindow backdrop covers (origin top left).
    static Rect CoveredWindowRect(const UiDrawContext& ctx);
};

}  // namespace arc
