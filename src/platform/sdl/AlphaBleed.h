#pragma once
// Colour for the invisible border of an image. Linear filtering mixes a transparent pixel's
// colour into its visible neighbours; art exported with black in its transparent pixels would
// get a dark fringe wherever it is scaled or drawn between pixels.
#include <cstdint>

namespace arc {

// For RGBA pixels (4 bytes each, rows tightly packed): every fully transparent pixel next to a
// visible one takes the alpha-weighted mean colour of its visible neighbours. Alpha stays as it
// was, so nothing that was invisible becomes visible.
void BleedColourIntoTransparentPixels(uint8_t* rgba, int width, int height);

}  // namespace arc
