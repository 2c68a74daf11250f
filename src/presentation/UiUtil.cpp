/*
 * Stretches a rectangle over its parent; the offsets are zeroed last because they are measured
 * from the anchors set before them.
 */
#include "presentation/UiUtil.h"

#include "platform/GameObject.h"

namespace arc {

void UiUtil::RectTransformToFullscreen(GameObject& uiObject) {
    RectTransform* rect = uiObject.rectTransform();
    if (!rect) return;
    rect->anchoredPosition = {0.5f, 0.5f};
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

}  // namespace arc
