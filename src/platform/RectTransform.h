#pragma once
// Layout rectangle of a UI object, relative to its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (0,0 lower left, 1,1 upper right); the offsets
// move this rectangle's corners away from the anchor corners, in canvas units:
//   anchorMinPos = parent.min + parent.size * anchorMin   (likewise for max)
//   rect.min = anchorMinPos + offsetMin,  rect.max = anchorMaxPos + offsetMax
// anchoredPosition and sizeDelta are the same data seen from the pivot:
//   offsetMin = anchoredPosition - sizeDelta * pivot
//   offsetMax = anchoredPosition + sizeDelta * (1 - pivot)
// The object's local position is its pivot point; its own rectangle is given around the pivot.
#include "platform/Math.h"

namespace arc {

class GameObject;

class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : owner(owner) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    Vec2 OffsetMin() const { return anchoredPosition - sizeDelta.Scaled(pivot); }
    Vec2 OffsetMax() const { return anchoredPosition + sizeDelta.Scaled(Vec2{1, 1} - pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the size, keeping the anchors and the pivot's place.
    void SetSize(Vec2 size);

    struct Placement {
        Vec2 pivotPosition;  // in the parent's local space
        Rect rect;           // in this object's local space (around the pivot)
    };
    // The layout formula: where this rectangle lies inside a parent rectangle.
    Placement PlaceIn(const Rect& parentRect) const;

    // This object's rectangle in its own local space (computed from the parents on demand).
    Rect LocalRect() const;
    // The parent's rectangle in the parent's local space; the screen for a root object.
    Rect ParentRect() const;
    // The corners of this rectangle in world (canvas) space: lower left, upper left, upper right, lower right.
    void WorldCorners(Vec2 out[4]) const;

    GameObject& gameObject() const { return owner; }

private:
    GameObject& owner;
};

}  // namespace arc
