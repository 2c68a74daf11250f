#pragma once
// Opacity and input for a whole UI subtree.
//
// alpha multiplies into everything drawn below (nested groups multiply); interactable = false
// makes every Selectable below act disabled; blocksRaycasts = false lets pointers pass through
// every Graphic below. ignoreParentGroups starts afresh from this group.
#include "platform/Component.h"

namespace arc {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace arc
