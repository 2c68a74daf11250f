#pragma once
// Where a text block or a layout group's children sit inside a rectangle. Scene files write the
// number: 0 upper left, 1 upper center, 2 upper right, 3 middle left, 4 middle center,
// 5 middle right, 6 lower left, 7 lower center, 8 lower right.

namespace arc {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// A number outside 0..8 (a typo in a scene file) reads as upper left.
constexpr int AnchorIndex(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return i < 0 || i > 8 ? 0 : i;
}
// 0 at the left edge, 0.5 centred, 1 at the right edge.
constexpr float HorizontalFraction(TextAnchor anchor) { return static_cast<float>(AnchorIndex(anchor) % 3) * 0.5f; }
// 0 at the top edge, 0.5 centred, 1 at the bottom edge (measured downwards, as lines are laid).
constexpr float VerticalFraction(TextAnchor anchor) { return static_cast<float>(AnchorIndex(anchor) / 3) * 0.5f; }

}  // namespace arc
