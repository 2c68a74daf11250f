/*
 * Keeps the window size and derives from it the letterboxed canvas rectangle, through which both
 * point conversions go.
 */
#include "platform/Screen.h"

#include <algorithm>

namespace arc {

namespace {
int windowWidth = 540;
int windowHeight = 960;
}  // namespace

int Screen::WindowPixelWidth() { return windowWidth; }
int Screen::WindowPixelHeight() { return windowHeight; }
void Screen::SetWindowPixelSize(int width, int height) {
    // At least one pixel, so the viewport never has zero width or height to divide by.
    windowWidth = std::max(1, width);
    windowHeight = std::max(1, height);
}

Rect Screen::CanvasViewport() {
    // The tighter axis decides: a 1920 x 1080 window gives scale 0.5625, a 607.5 x 1080 viewport
    // and x = 656.25.
    const float scale = std::min(windowWidth / CANVAS_WIDTH, windowHeight / CANVAS_HEIGHT);
    const float w = CANVAS_WIDTH * scale, h = CANVAS_HEIGHT * scale;
    return Rect{(windowWidth - w) * 0.5f, (windowHeight - h) * 0.5f, w, h};
}

Vec2 Screen::WindowToCanvas(Vec2 p) {
    const Rect v = CanvasViewport();
    return {(p.x - v.x) / v.width * CANVAS_WIDTH, (1.0f - (p.y - v.y) / v.height) * CANVAS_HEIGHT};
}

Vec2 Screen::CanvasToWindow(Vec2 c) {
    const Rect v = CanvasViewport();
    return {v.x + c.x / CANVAS_WIDTH * v.width, v.y + (1.0f - c.y / CANVAS_HEIGHT) * v.height};
}

}  // namespace arc
