/*
 * Sizes and places the layout groups in two complete tree walks, Fit in post-order and Place in
 * pre-order, both ending a branch at an inactive object or one without a RectTransform.
 */
#include "platform/ui/UiLayout.h"

#include "platform/GameObject.h"
#include "platform/ui/LayoutGroup.h"

namespace arc {

namespace {
template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn) {
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* g = dynamic_cast<LayoutGroup*>(object.ComponentAt(i)); g && g->Enabled()) fn(*g);
}
}  // namespace

void UiLayout::Run(const std::vector<GameObject*>& canvases) {
    for (GameObject* root : canvases) Fit(*root);
    // Starts after the last canvas is fitted, so no placement works from a size that a later Fit
    // call would change.
    for (GameObject* root : canvases) Place(*root);
}

void UiLayout::Fit(GameObject& object) {
    if (!object.ActiveSelf() || !object.rectTransform()) return;
    for (size_t i = 0; i < object.ChildCount(); ++i) Fit(*object.Child(i));
    ForEachGroup(object, [](LayoutGroup& g) {
        if (g.fitContent) g.FitToContent();
    });
}

void UiLayout::Place(GameObject& object) {
    if (!object.ActiveSelf() || !object.rectTransform()) return;
    ForEachGroup(object, [](LayoutGroup& g) { g.PlaceChildren(); });
    for (size_t i = 0; i < object.ChildCount(); ++i) Place(*object.Child(i));
}

}  // namespace arc
