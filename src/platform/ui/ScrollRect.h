#pragma once
// A scroll view: dragging (or the mouse wheel over it) moves the content object inside the
// viewport (viewport: the ScrollRect's own object when not set).
//
// Everything below the ScrollRect is clipped to the viewport, for drawing and for pointers. A
// press on a button in the content becomes a drag of the view once the pointer has moved the
// drag threshold, and the button does not click. After a drag the content glides on (inertia,
// the speed falling to decelerationRate of itself each second). At the ends: Unrestricted lets
// it go anywhere, Elastic lets it overshoot and springs back (elasticity: seconds, roughly),
// Clamped stops it at the edge. A content smaller than the viewport rests at its own pivot side.
// Positions are normalized 0..1: 0 is the left / bottom end, 1 the right / top end.
// scrollSensitivity is canvas units per wheel step.
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace arc {

class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<GameObject> content;
    Handle<GameObject> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 80.0f;
    UiEvent<Vec2> onValueChanged;  // the normalized position, once a frame when it moved

    GameObject* Viewport() const;
    Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    float VerticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }
    // Canvas units per second.
    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 v) { velocity = v; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
    };
    RectTransform* ContentRect() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content, moved by delta, would have to move back to fill the view.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    Vec2 ViewportPoint(Vec2 canvasPoint) const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    void Glide(float deltaTime, Vec2 offset);

    Vec2 velocity;
    Vec2 prevPosition;
    Vec2 pointerStart;
    Vec2 contentStart;
    bool dragging = false;
    int dragPointer = 0;
};

}  // namespace arc
