#pragma once
// The game's view of the screen: a portrait canvas of 1080 x 1920 units, scaled to the window
// and letterboxed. Touch and pointer positions, UI rectangles and the camera's pixel size are
// all given in these canvas units (origin lower left, y up).
#include "platform/Math.h"

namespace arc {

class Screen {
public:
    static constexpr float CANVAS_WIDTH = 1080.0f;
    static constexpr float CANVAS_HEIGHT = 1920.0f;

    // Size of the window's drawable area in device pixels.
    static int WindowPixelWidth();
    static int WindowPixelHeight();
    static void SetWindowPixelSize(int width, int height);
    // Where the canvas lies in the window (device pixels, origin top left) after letterboxing.
    static Rect CanvasViewport();
    // Device pixel (origin top left) to canvas units (origin lower left) and back.
    static Vec2 WindowToCanvas(Vec2 windowPixel);
    static Vec2 CanvasToWindow(Vec2 canvasPoint);
};

}  // namespace arc
