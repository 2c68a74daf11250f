/*
 * Turns a pointer position into a value, and the value into anchors for the fill and the handle. A
 * press or drag becomes a fraction along the track, then a value between the limits, which is
 * constrained before it is stored. The visuals are updated before listeners are called, so a
 * listener sees the slider already moved.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/GameObject.h"

namespace arc {

namespace {
float& AxisOf(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

float Slider::Constrained(float v) const {
    // The limits may be given backwards: minValue 10 with maxValue 0 still clamps to 0..10.
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float before = Value();
    SetValueWithoutNotify(v);
    // Constrained values are compared, so with wholeNumbers a drag from 3.1 to 3.4 stays at 3 and
    // notifies nobody.
    if (Value() != before) onValueChanged.Invoke(gameObject(), Value());
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrained(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    return mathf::Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(mathf::Lerp(minValue, maxValue, mathf::Clamp01(n))); }

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::Start() { UpdateVisuals(); }
void Slider::LateUpdate() { UpdateVisuals(); }

void Slider::SetFromPointer(Vec2 canvasPoint) {
    GameObject* area = &gameObject();
    if (GameObject* h = handleRect.Get(); h && h->Parent()) area = h->Parent();
    else if (GameObject* f = fillRect.Get(); f && f->Parent()) area = f->Parent();
    if (!area->rectTransform()) return;
    const Rect r = area->rectTransform()->LocalRect();
    const Vec2 local = area->transform().InverseTransformPoint(canvasPoint);
    const float length = AxisOf(r.Size(), Axis());
    if (length <= 0.0f) return;
    // For a track starting at -100 with length 200, a local point at 50 gives 0.75, or 0.25 when
    // reversed.
    const float t = mathf::Clamp01((AxisOf(local, Axis()) - AxisOf(r.Min(), Axis())) / length);
    SetNormalizedValue(IsReversed() ? 1.0f - t : t);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const int axis = Axis();
    if (GameObject* f = fillRect.Get(); f && f->rectTransform()) {
        RectTransform& r = *f->rectTransform();
        // At n = 0.25 the fill spans 0..0.25, or 0.75..1 when reversed.
        AxisOf(r.anchorMin, axis) = IsReversed() ? 1.0f - n : 0.0f;
        AxisOf(r.anchorMax, axis) = IsReversed() ? 1.0f : n;
    }
    if (GameObject* h = handleRect.Get(); h && h->rectTransform()) {
        RectTransform& r = *h->rectTransform();
        AxisOf(r.anchorMin, axis) = AxisOf(r.anchorMax, axis) = IsReversed() ? 1.0f - n : n;
    }
}

}  // namespace arc
