#pragma once
// Children in a row (HorizontalLayoutGroup) or a column (VerticalLayoutGroup), spacing apart,
// inside the padding, the block placed by childAlignment.
//
// childControlWidth / childControlHeight: the group sets that size of each child (its preferred
// size, plus its share of the space left over when it is flexible; across the row or column, the
// whole inner size when flexible, else the preferred size). childForceExpandWidth / Height count
// every child as flexible on that axis: controlled children grow, others get evenly spread
// slots. fitContent sizes the group along its direction to hold all children.
#include "platform/ui/LayoutGroup.h"

namespace arc {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void FitToContent() override;
    void PlaceChildren() override;
    void AddToLayoutKey(LayoutKey& key) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : mainAxis(vertical ? 1 : 0) {}

private:
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float MainSize(const Child& c) const;
    float Flexible(const Child& c, int axis) const;
    float CrossSize(const Child& c, float inner) const;
    // Places a child by its distances from the start along and across the group's direction.
    void Place(GameObject& child, float along, float across, float length, float width) const;

    int mainAxis;
};

}  // namespace arc
