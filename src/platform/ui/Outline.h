#pragma once
// An outline for the Graphic on the same object: the graphic is drawn four more times behind
// itself, shifted by (±x, ±y) of effectDistance (canvas units), in effectColor. With
// useGraphicAlpha the outline fades with the graphic (and its canvas groups).
#include "platform/Component.h"
#include "platform/Math.h"

namespace arc {

class Outline : public Component {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 effectDistance{2.0f, -2.0f};
    bool useGraphicAlpha = true;
};

}  // namespace arc
