#pragma once
// A slider: a value between minValue and maxValue, set by pressing or dragging along it.
//
// fillRect (an object whose anchors the slider moves) covers the part up to the value; the
// handleRect object sits at the value. Pointer positions are read across the handle's parent
// (else the fill's parent, else the slider itself). Dragging starts at once, without the drag
// threshold. SetValue calls onValueChanged when the value changes; writing `value` directly
// does not notify, but the fill and handle follow it every frame.
#include "platform/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace arc {

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() { pressedScale = 1.0f; }  // a slider under the finger keeps its size

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Handle<GameObject> fillRect;
    Handle<GameObject> handleRect;
    UiEvent<float> onValueChanged;

    // The value clamped to the range (and rounded with wholeNumbers).
    float Value() const { return Constrained(value); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(const PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float Constrained(float v) const;
    bool IsReversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    int Axis() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0; }
    void SetFromPointer(Vec2 canvasPoint);
    void UpdateVisuals();
};

}  // namespace arc
