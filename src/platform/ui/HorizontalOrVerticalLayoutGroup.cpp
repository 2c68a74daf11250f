#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace arc {

float HorizontalOrVerticalLayoutGroup::MainSize(const Child& c) const {
    return Controls(mainAxis) ? std::max(At(c.min, mainAxis), At(c.preferred, mainAxis)) : At(c.size, mainAxis);
}

float HorizontalOrVerticalLayoutGroup::Flexible(const Child& c, int axis) const {
    // Forced expansion raises a weight to at least 1; a larger weight from a LayoutElement still
    // counts.
    return std::max(At(c.flexible, axis), Expands(axis) ? 1.0f : 0.0f);
}

float HorizontalOrVerticalLayoutGroup::CrossSize(const Child& c, float inner) const {
    const int cross = 1 - mainAxis;
    if (!Controls(cross)) return At(c.size, cross);
    const float most = Flexible(c, cross) > 0.0f ? inner : std::min(inner, At(c.preferred, cross));
    // The minimum wins over the inner size, so a child may stick out across the group.
    return std::max(At(c.min, cross), most);
}

void HorizontalOrVerticalLayoutGroup::Place(GameObject& child, float along, float across, float length, float width) const {
    const int cross = 1 - mainAxis;
    Vec2 corner, size;
    At(corner, mainAxis) = along;
    At(corner, cross) = across;
    At(size, mainAxis) = length;
    At(size, cross) = width;
    SetChildRect(child, corner.x, corner.y, size);
}

void HorizontalOrVerticalLayoutGroup::FitToContent() {
    const auto& kids = LayoutChildren();
    float total = PadSum(mainAxis);
    for (const Child& c : kids) total += MainSize(c);
    // The size is unsigned, so size - 1 would wrap around for an empty group.
    if (!kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
    SetOwnSize(mainAxis, total);
}

void HorizontalOrVerticalLayoutGroup::PlaceChildren() {
    const auto& kids = LayoutChildren();
    if (kids.empty()) return;
    const int cross = 1 - mainAxis;
    const Vec2 size = OwnRect().Size();
    const float innerMain = At(size, mainAxis) - PadSum(mainAxis);
    const float innerCross = At(size, cross) - PadSum(cross);
    float used = spacing * static_cast<float>(kids.size() - 1), flexSum = 0.0f;
    for (const Child& c : kids) {
        used += MainSize(c);
        flexSum += Flexible(c, mainAxis);
    }
    const float extra = innerMain - used;
    // Children only grow here: with too little room they keep MainSize and overflow.
    const bool share = extra > 0.0f && flexSum > 0.0f;
    // Without anything to grow, the block as a whole is aligned (it may overflow both ways).
    float pos = PadStart(mainAxis) + (share ? 0.0f : extra * AlignFraction(mainAxis));
    for (const Child& c : kids) {
        float length = MainSize(c);
        // With 300 inside, two children of 100, spacing 10 and weights 1 and 2, extra is 90 and
        // the slots become 130 and 160.
        const float slot = length + (share ? extra * Flexible(c, mainAxis) / flexSum : 0.0f);
        float inSlot = 0.0f;
        // A controlled child fills its slot; another keeps its length and is aligned within it.
        if (Controls(mainAxis)) length = slot;
        else inSlot = (slot - length) * AlignFraction(mainAxis);
        const float width = CrossSize(c, innerCross);
        Place(*c.object, pos + inSlot, PadStart(cross) + (innerCross - width) * AlignFraction(cross), length, width);
        pos += slot + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::AddToLayoutKey(LayoutKey& key) const {
    LayoutGroup::AddToLayoutKey(key);
    key.Add(spacing);
    key.Add(childControlWidth);
    key.Add(childControlHeight);
    key.Add(childForceExpandWidth);
    key.Add(childForceExpandHeight);
    key.Add(mainAxis);
}

}  // namespace arc
