#include "platform/ui/LayoutGroup.h"

#include <sstream>

#include "platform/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiRoles.h"

namespace arc {

void ParseFieldValue(const std::string& text, Padding& out, FieldContext& ctx) {
    std::istringstream in(text);
    std::vector<float> values;
    for (std::string word; in >> word;) {
        float v = 0.0f;
        ParseFieldValue(word, v, ctx);
        values.push_back(v);
    }
    // Any other count, an empty text included, throws and leaves out unchanged.
    if (values.size() == 1) out = {values[0], values[0], values[0], values[0]};
    else if (values.size() == 4) out = {values[0], values[1], values[2], values[3]};
    else throw FieldError("expected one number or four \"left right top bottom\", found '" + text + "'");
}

namespace {
// Zero counts as a given value; only a negative one falls back.
float Given(float value, float otherwise) { return value >= 0.0f ? value : otherwise; }
}  // namespace

const std::vector<LayoutGroup::Child>& LayoutGroup::LayoutChildren() {
    children.clear();
    const GameObject& self = gameObject();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        GameObject* c = self.Child(i);
        if (!c->ActiveSelf() || !c->rectTransform()) continue;
        const LayoutElement* e = nullptr;
        if (const ComponentRole role = UiRoles::Get().layoutElement; c->HasComponentRole(role))
            for (size_t k = 0; k < c->ComponentCount() && !e; ++k)
                if (c->ComponentAt(k)->HasRole(role)) e = static_cast<const LayoutElement*>(c->ComponentAt(k));
        if (e && e->Enabled() && e->ignoreLayout) continue;
        const Vec2 size = c->rectTransform()->LocalRect().Size();
        Child child{c, size, {}, size, {}};
        if (e && e->Enabled()) {
            child.min = {Given(e->minWidth, 0.0f), Given(e->minHeight, 0.0f)};
            child.preferred = {Given(e->preferredWidth, size.x), Given(e->preferredHeight, size.y)};
            child.flexible = {Given(e->flexibleWidth, 0.0f), Given(e->flexibleHeight, 0.0f)};
        }
        children.push_back(child);
    }
    return children;
}

void LayoutGroup::AddToLayoutKey(LayoutKey& key) const {
    key.Add(padding.left);
    key.Add(padding.right);
    key.Add(padding.top);
    key.Add(padding.bottom);
    key.Add(static_cast<int>(childAlignment));
    key.Add(fitContent);
}

Rect LayoutGroup::OwnRect() const { return rectTransform()->LocalRect(); }

void LayoutGroup::SetOwnSize(int axis, float size) {
    Vec2 s = OwnRect().Size();
    At(s, axis) = size;
    rectTransform()->SetSize(s);
}

void LayoutGroup::SetChildRect(GameObject& child, float left, float top, Vec2 size) {
    RectTransform& r = *child.rectTransform();
    // With both anchors on one point, sizeDelta is the whole size.
    r.anchorMin = r.anchorMax = {0.0f, 1.0f};
    r.sizeDelta = size;
    // The position is that of the pivot, with y upwards: left 10, top 20, size 100 x 50 and a
    // centred pivot give (60, -45).
    r.anchoredPosition = {left + size.x * r.pivot.x, -(top + size.y * (1.0f - r.pivot.y))};
}

}  // namespace arc
