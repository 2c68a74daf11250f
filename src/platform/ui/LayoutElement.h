#pragma once
// Sizes a layout group uses for a child instead of its current rectangle. A value below 0 means
// "not set": the preferred size is then the child's current size, the minimum 0, the flexible 0.
// Flexible sizes share out the space a group has left over, in proportion.
#include "platform/Component.h"

namespace arc {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;  // the group leaves this child where it is
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace arc
