#include "platform/ui/UiLayout.h"

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiRoles.h"

namespace arc {

namespace {
template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn) {
    const ComponentRole role = UiRoles::Get().layoutGroup;
    if (!object.HasComponentRole(role)) return;
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (Component* c = object.ComponentAt(i); c->HasRole(role) && c->Enabled()) fn(*static_cast<LayoutGroup*>(c));
}
void AddToKey(const GameObject& object, LayoutKey& key) {
    // The object, whether it is active and how many children it has, in one word.
    key.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&object)) ^ (uint64_t{object.ActiveSelf()} << 63) ^
            (static_cast<uint64_t>(object.ChildCount()) << 48));
    const RectTransform* r = object.rectTransform();
    if (!object.ActiveSelf() || !r) return;
    key.Add(r->anchorMin);
    key.Add(r->anchorMax);
    key.Add(r->anchoredPosition);
    key.Add(r->sizeDelta);
    key.Add(r->pivot);
    const UiRoles& roles = UiRoles::Get();
    if (object.HasComponentRole(roles.layoutGroup | roles.layoutElement)) {
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            const Component* c = object.ComponentAt(i);
            if (c->HasRole(roles.layoutGroup)) {
                key.Add(c->Enabled());
                static_cast<const LayoutGroup*>(c)->AddToLayoutKey(key);
            } else if (c->HasRole(roles.layoutElement)) {
                const auto* e = static_cast<const LayoutElement*>(c);
                key.Add(e->Enabled());
                key.Add(e->ignoreLayout);
                for (float v : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight, e->flexibleWidth, e->flexibleHeight})
                    key.Add(v);
            }
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) AddToKey(*object.Child(i), key);
}
}  // namespace

uint64_t UiLayout::Key(const std::vector<GameObject*>& canvases) {
    LayoutKey key;
    key.Add(Screen::CANVAS_WIDTH);
    key.Add(Screen::CANVAS_HEIGHT);
    for (const GameObject* root : canvases) AddToKey(*root, key);
    return key.value;
}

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
