#pragma once
// Clips everything below its object to the object's rectangle (as drawn, axis-aligned in the
// canvas); nested clips intersect. Pointers outside the clip do not hit the clipped elements.
// A ScrollRect clips its children to its viewport by itself.
#include "platform/Component.h"

namespace arc {

class RectMask2D : public Component {};

}  // namespace arc
