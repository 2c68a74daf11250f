/*
 * Spreads colour from visible pixels into the fully transparent ones touching them. Each such
 * pixel looks at its 3x3 surroundings in a snapshot of the image, and only its three colour bytes
 * are rewritten.
 */
#include "platform/sdl/AlphaBleed.h"

#include <cstddef>
#include <vector>

namespace arc {

namespace {
// Alpha-weighted mean colour of the visible pixels around (x, y) in the untouched copy.
bool NeighbourColour(const std::vector<uint8_t>& src, int width, int height, int x, int y, uint8_t rgb[3]) {
    unsigned sum[3] = {0, 0, 0}, weight = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const uint8_t* p = &src[(static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx)) * 4];
            // Weighting by alpha lets solid pixels dominate: red 200 at alpha 255 with red 100 at
            // alpha 51 gives 56100 / 306 = 183.
            for (int c = 0; c < 3; ++c) sum[c] += p[c] * unsigned{p[3]};
            weight += p[3];
        }
    }
    // With no visible neighbour the colour stays as it was, which also avoids dividing by zero.
    if (weight == 0) return false;
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(sum[c] / weight);
    return true;
}
}  // namespace

void BleedColourIntoTransparentPixels(uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    const std::vector<uint8_t> src(rgba, rgba + bytes);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rgba + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            if (p[3] == 0) NeighbourColour(src, width, height, x, y, p);
        }
    }
}

}  // namespace arc
