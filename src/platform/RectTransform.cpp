/*
 * Converts between the ways of describing a UI rectangle and computes where it lies. The setters
 * rewrite sizeDelta and anchoredPosition, the stored form, while LocalRect climbs through
 * ParentRect to the root and applies PlaceIn at each level on the way back.
 */
#include "platform/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/Screen.h"

namespace arc {

void RectTransform::SetOffsetMin(Vec2 v) {
    // Read before any write, because OffsetMax derives from the two fields changed below. With
    // pivot 0.5, size 100 and position 0, setting the minimum to -30 gives size 80 and position
    // 10, and the maximum stays 50.
    const Vec2 max = OffsetMax();
    sizeDelta = max - v;
    anchoredPosition = v + sizeDelta.Scaled(pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 min = OffsetMin();
    sizeDelta = v - min;
    anchoredPosition = min + sizeDelta.Scaled(pivot);
}

void RectTransform::SetSize(Vec2 size) {
    const Rect parent = ParentRect();
    const Vec2 anchorSpan = (anchorMax - anchorMin).Scaled(parent.Size());
    // Size is anchor span plus sizeDelta: stretched across a parent 800 wide, a width of 300
    // stores -500.
    sizeDelta = size - anchorSpan;
}

RectTransform::Placement RectTransform::PlaceIn(const Rect& parentRect) const {
    const Vec2 anchorMinPos = parentRect.Min() + parentRect.Size().Scaled(anchorMin);
    const Vec2 anchorMaxPos = parentRect.Min() + parentRect.Size().Scaled(anchorMax);
    const Vec2 lo = anchorMinPos + OffsetMin();
    const Vec2 hi = anchorMaxPos + OffsetMax();
    const Vec2 size = hi - lo;
    const Vec2 pivotPos = lo + size.Scaled(pivot);
    const Vec2 localMin = -size.Scaled(pivot);
    return {pivotPos, Rect{localMin.x, localMin.y, size.x, size.y}};
}

Rect RectTransform::ParentRect() const {
    GameObject* p = owner.Parent();
    if (p && p->rectTransform()) return p->rectTransform()->LocalRect();
    // A canvas root lies on the screen: canvas units, origin at the lower left.
    return Rect{0.0f, 0.0f, Screen::CANVAS_WIDTH, Screen::CANVAS_HEIGHT};
}

Rect RectTransform::LocalRect() const { return PlaceIn(ParentRect()).rect; }

void RectTransform::WorldCorners(Vec2 out[4]) const {
    const Rect r = LocalRect();
    const Transform& t = owner.transform();
    out[0] = t.TransformPoint({r.x, r.y});
    out[1] = t.TransformPoint({r.x, r.y + r.height});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height});
    out[3] = t.TransformPoint({r.x + r.width, r.y});
}

}  // namespace arc
