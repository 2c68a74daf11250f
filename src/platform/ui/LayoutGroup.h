#pragma once
// Base of the layout groups: components that place their object's children.
//
// The layout pass (before pointer events and before drawing, every frame) first lets each group
// with fitContent size its own rectangle to its children (children's groups first), then lets
// every group place its children (parents first). A placed child is anchored at the group's
// upper left corner; its pivot is kept. Children that take part: active ones without a
// LayoutElement with ignoreLayout. padding is "all" or "left right top bottom" in scene files.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "platform/Math.h"
#include "platform/ui/TextAnchor.h"

namespace arc {

// A running hash of what a layout depends on (UiLayout skips a layout whose inputs hash the same
// as when it last changed nothing).
struct LayoutKey {
    uint64_t value = 1469598103934665603ull;
    void Add(uint64_t word) { value = (value ^ word) * 1099511628211ull; }
    static uint64_t Bits(float f) {
        uint32_t bits = 0;
        static_assert(sizeof(bits) == sizeof(f));
        __builtin_memcpy(&bits, &f, sizeof(bits));
        return bits;
    }
    void Add(float f) { Add(Bits(f)); }
    void Add(Vec2 v) { Add(Bits(v.x) << 32 | Bits(v.y)); }
    void Add(bool b) { Add(uint64_t{b}); }
    void Add(int i) { Add(static_cast<uint64_t>(static_cast<uint32_t>(i))); }
};

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};
void ParseFieldValue(const std::string& text, Padding& out, FieldContext& ctx);

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitContent = false;

    // Resizes the group's own rectangle to what its children need (called only with fitContent).
    virtual void FitToContent() = 0;
    virtual void PlaceChildren() = 0;
    // Adds every field the group's layout reads (a group type with fields of its own adds them
    // after the base's): a change of one makes the layout run again.
    virtual void AddToLayoutKey(LayoutKey& key) const;

protected:
    struct Child {
        GameObject* object;
        Vec2 size;       // its current rectangle
        Vec2 min;        // from a LayoutElement, else 0
        Vec2 preferred;  // from a LayoutElement, else its current size
        Vec2 flexible;   // from a LayoutElement, else 0
    };
    // The children that take part, in order (a buffer kept between frames).
    const std::vector<Child>& LayoutChildren();
    Rect OwnRect() const;
    // Sets one side of the group's own size (axis 0: width, 1: height).
    void SetOwnSize(int axis, float size);
    // Places a child: left and top from the group's upper left corner, downwards.
    static void SetChildRect(GameObject& child, float left, float top, Vec2 size);

    static float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
    static float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
    // Padding on the starting side (left, top) and on both sides of an axis.
    float PadStart(int axis) const { return axis == 0 ? padding.left : padding.top; }
    float PadSum(int axis) const { return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom; }
    // Alignment along an axis: 0 at the start (left, top), 1 at the end.
    float AlignFraction(int axis) const { return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment); }

private:
    std::vector<Child> children;
};

}  // namespace arc
