#pragma once
// The UI's kinds of component (ComponentRoles) that its passes look for on every object each
// frame, defined on first use.
#include "platform/ComponentRoles.h"

namespace arc {

struct UiRoles {
    ComponentRole canvas, canvasGroup, selectable, scrollRect, mask, graphic, outline, layoutGroup, layoutElement;

    static const UiRoles& Get();
};

}  // namespace arc
