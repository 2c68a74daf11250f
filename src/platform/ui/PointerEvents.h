#pragma once
// Pointer events for UI elements. The EventSystem hit-tests each pointer (a finger, or the left
// mouse button as pointer -1) against the drawn UI, takes the topmost Graphic with raycastTarget
// under it, and hands the event to the first component on that object or its parents that
// implements the matching interface (enabled components on active objects only).
//
// One press, in order:
//   OnPointerDown        at the press, to the first IPointerDownHandler up the chain
//   OnInitializePotentialDrag   at the press, to the first IDragHandler up the chain
//   OnBeginDrag          once the pointer has moved DRAG_THRESHOLD canvas units from the press
//                        (at once when the handler cleared useDragThreshold); when the drag goes
//                        to another object than the press, that object gets OnPointerUp now and
//                        the press can no longer click
//   OnDrag               every frame the pointer moves while dragging
//   OnPointerUp          at the release, to the object that took the press
//   OnPointerClick       at the release, when the click handler under the pointer is the object
//                        that took the press
//   OnEndDrag            at the release, when a drag began
// OnScroll goes to the first IScrollHandler under the mouse when the wheel turns.
#include "platform/Math.h"

namespace arc {

class GameObject;

struct PointerEventData {
    int pointerId = 0;      // finger id, or -1 for the left mouse button
    Vec2 position;          // canvas units
    Vec2 delta;             // movement since the previous event, canvas units
    Vec2 pressPosition;     // where the press began, canvas units
    Vec2 scrollDelta;       // wheel steps (y > 0: away from the player), OnScroll only
    bool dragging = false;
    bool useDragThreshold = true;        // a drag handler may clear it in OnInitializePotentialDrag
    GameObject* pointerCurrentRaycast = nullptr;  // the object hit at this event (may be null)
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& data) = 0;
};

}  // namespace arc
