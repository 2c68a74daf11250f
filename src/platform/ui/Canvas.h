#pragma once
// The root of a UI tree: a <canvas> object in a scene file gets one by itself.
//
// Every root object of the loaded scenes that carries an enabled Canvas is drawn, after the
// world, lowest sortingOrder first and in scene order (survivors first) within one order; the
// last drawn is the topmost for pointers. UI objects under world objects are not drawn.
// A <canvas> that also names <Canvas sortingOrder="..."/> has two Canvas components; the last
// enabled one gives the order.
#include "platform/Component.h"

namespace arc {

class Canvas : public Component {
public:
    int sortingOrder = 0;
};

}  // namespace arc
