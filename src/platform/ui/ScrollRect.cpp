/*
 * Moves a content rectangle behind a viewport in answer to drags, the wheel and normalized
 * positions. Limits are worked out in the viewport's local space: ContentBounds converts the
 * content, and CalculateOffset tells how far it must move to cover the view again. While a drag
 * lasts, OnDrag sets the position and LateUpdate measures velocity; afterwards LateUpdate lets
 * Glide use that velocity up or spring back. Position changes are reported from LateUpdate,
 * whoever made them.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace arc {

namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far the content follows a drag past its end: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // With a view of 100, a pull of 100 moves the content about 35 and a pull of 200 about 52; the
    // result approaches the view size without reaching it.
    const float k = 1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards the target (the classic game-programming smoothing).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // A smoothing time of 0 would divide by zero below.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target, from either side; clearing the speed keeps
    // the spring from swinging back.
    if ((target - current > 0.0f) == (output > target)) {  // never overshoot
        output = target;
        speed = 0.0f;
    }
    return output;
}
}  // namespace

GameObject* ScrollRect::Viewport() const {
    GameObject* v = viewport.Get();
    // A viewport that is unset or has no RectTransform is replaced by this object.
    return v && v->rectTransform() ? v : &gameObject();
}

RectTransform* ScrollRect::ContentRect() const {
    GameObject* c = content.Get();
    return c ? c->rectTransform() : nullptr;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* r = Viewport()->rectTransform();
    const Rect local = r ? r->LocalRect() : Rect{};
    return {local.Min(), local.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* c = ContentRect();
    const Bounds view = ViewBounds();
    // Without content the bounds equal the view, so no offset results.
    if (!c) return view;
    // All four corners are converted and enclosed, because a rotated or scaled content need not
    // keep its lowest corner first.
    Vec2 corners[4];
    c->WorldCorners(corners);
    const Transform& t = Viewport()->transform();
    Bounds b{t.InverseTransformPoint(corners[0]), t.InverseTransformPoint(corners[0])};
    for (int i = 1; i < 4; ++i) {
        const Vec2 p = t.InverseTransformPoint(corners[i]);
        b.min = {std::fmin(b.min.x, p.x), std::fmin(b.min.y, p.y)};
        b.max = {std::fmax(b.max.x, p.x), std::fmax(b.max.y, p.y)};
    }
    // A content smaller than the view counts as view-sized, grown around its pivot.
    const Vec2 excess = view.Size() - b.Size();
    // For a view 100 high and a content 40 high with pivot y 1, the missing 60 all go below, so
    // the content rests at the top.
    for (int axis = 0; axis < 2; ++axis) {
        if (At(excess, axis) <= 0.0f) continue;
        At(b.min, axis) -= At(excess, axis) * At(c->pivot, axis);
        At(b.max, axis) += At(excess, axis) * (1.0f - At(c->pivot, axis));
    }
    return b;
}

// Returns the correction needed after the content has moved by delta. With a view of 0..100 and a
// content of 0..300, a delta of 20 gives -20 and a delta of -250 gives 50. ContentBounds is at
// least view-sized, so closing a gap on one side does not open one on the other.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds v = ViewBounds();
    Bounds c = ContentBounds();
    c.min += delta;
    c.max += delta;
    if (horizontal) {
        if (c.min.x > v.min.x) offset.x = v.min.x - c.min.x;
        else if (c.max.x < v.max.x) offset.x = v.max.x - c.max.x;
    }
    if (vertical) {
        if (c.max.y < v.max.y) offset.y = v.max.y - c.max.y;
        else if (c.min.y > v.min.y) offset.y = v.min.y - c.min.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = ContentRect();
    if (!c) return;
    // A direction that is switched off keeps its present coordinate, whatever the caller worked
    // out.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

Vec2 ScrollRect::ViewportPoint(Vec2 canvasPoint) const { return Viewport()->transform().InverseTransformPoint(canvasPoint); }

float ScrollRect::NormalizedOnAxis(int axis) const {
    const Bounds v = ViewBounds(), c = ContentBounds();
    const float hidden = At(c.Size(), axis) - At(v.Size(), axis);
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.0001f) return At(v.min, axis) > At(c.min, axis) ? 1.0f : 0.0f;
    // 0 is the left or bottom end, 1 the right or top: a content of 300 starting 50 before a view
    // of 100 gives 50 / 200 = 0.25.
    return (At(v.min, axis) - At(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* r = ContentRect();
    if (!r) return;
    const Bounds v = ViewBounds(), c = ContentBounds();
    const float hidden = At(c.Size(), axis) - At(v.Size(), axis);
    // The inverse of NormalizedOnAxis. The value is not clamped, so one outside 0..1 puts the
    // content past its end.
    const float targetMin = At(v.min, axis) - value * hidden;
    const float position = At(r->anchoredPosition, axis) + targetMin - At(c.min, axis);
    if (std::fabs(At(r->anchoredPosition, axis) - position) <= 0.01f) return;
    At(r->anchoredPosition, axis) = position;
    // Otherwise a running glide would carry the content away from the position just set.
    At(velocity, axis) = 0.0f;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedOnAxis(p.x, 0);
    SetNormalizedOnAxis(p.y, 1);
}

// A press stops a gliding content at once, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    // The first pointer owns the drag; a second finger is ignored until it ends.
    if (dragging || !ContentRect()) return;
    pointerStart = ViewportPoint(data.position);
    contentStart = ContentRect()->anchoredPosition;
    dragging = true;
    dragPointer = data.pointerId;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* c = ContentRect();
    if (!dragging || data.pointerId != dragPointer || !c) return;
    // Measured from the start of the drag and not added up frame by frame, so rubber-banding does
    // not distort later positions.
    Vec2 position = contentStart + (ViewportPoint(data.position) - pointerStart);
    const Vec2 offset = CalculateOffset(position - c->anchoredPosition);
    // Brings the content back to its limit; for Clamped this is the final position.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vec2 view = ViewBounds().Size();
        // The offset points back inside, so subtracting moves outwards again: 100 past the end of
        // a view of 100 shows as about 35.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
    // The velocity is kept, for Glide to continue with.
    if (data.pointerId == dragPointer) dragging = false;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    RectTransform* c = ContentRect();
    if (!c) return;
    // A wheel turned away from the player shows what lies above: the content moves down.
    Vec2 delta{data.scrollDelta.x, -data.scrollDelta.y};
    if (vertical && !horizontal) {
        // When only one direction scrolls, the stronger wheel axis drives it, so a sideways wheel
        // also works on a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vec2 position = c->anchoredPosition + delta * scrollSensitivity;
    // Elastic content may pass its end here; Glide then pulls it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
    SetContentAnchoredPosition(position);
}

void ScrollRect::Start() {
    // Keeps the first LateUpdate from taking the initial position for a change.
    if (const RectTransform* c = ContentRect()) prevPosition = c->anchoredPosition;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = ContentRect();
    if (!c) return;
    const float dt = Time::UnscaledDeltaTime();
    // The measured velocity is a division by dt.
    if (dt > 0.0f) {
        const Vec2 offset = CalculateOffset({});
        if (!dragging && (offset != Vec2{} || velocity != Vec2{})) Glide(dt, offset);
        if (dragging && inertia) {
            const Vec2 measured = (c->anchoredPosition - prevPosition) / dt;
            // Blends towards the measured speed, by a fifth in a frame of 0.02 s, so one uneven
            // frame does not decide the throw. The cap at 1 covers frames longer than 0.1 s.
            velocity = Vec2::Lerp(velocity, measured, std::min(1.0f, dt * 10.0f));
        }
    }
    if (c->anchoredPosition != prevPosition) {
        // Stored after the velocity was measured from it, and before the event, so that a move
        // made by a listener is noticed next frame.
        prevPosition = c->anchoredPosition;
        onValueChanged.Invoke(gameObject(), NormalizedPosition());
    }
}

void ScrollRect::Glide(float dt, Vec2 offset) {
    RectTransform* c = ContentRect();
    Vec2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = At(velocity, axis);
        if (!(axis == 0 ? horizontal : vertical)) {
            speed = 0.0f;
        } else if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
            const float now = At(c->anchoredPosition, axis);
            At(position, axis) = SmoothDamp(now, now + At(offset, axis), speed, elasticity, dt);
            if (std::fabs(speed) < 1.0f) speed = 0.0f;
        } else if (inertia) {
            // The rate is the share of speed left after one second, whatever the frame rate: 0.5
            // halves it each second.
            speed *= std::pow(decelerationRate, dt);
            // Ends the slow tail, so that LateUpdate can stop calling Glide.
            if (std::fabs(speed) < 1.0f) speed = 0.0f;
            At(position, axis) += speed * dt;
        } else {
            speed = 0.0f;
        }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
    SetContentAnchoredPosition(position);
}

// A drag flag left set would make OnBeginDrag refuse later drags, and a leftover velocity would
// resume the glide on enabling.
void ScrollRect::OnDisable() {
    dragging = false;
    velocity = {};
}

}  // namespace arc
