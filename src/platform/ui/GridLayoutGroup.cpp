#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace arc {

namespace {
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// n cells take n * cell + (n - 1) * gap, so one gap is added before dividing: 320 with cells of
// 100 and gaps of 10 gives 330 / 110 = 3. The result is at least 1, even when no cell fits.
int FitCount(float inner, float cell, float gap) {
    // A little slack so that an exact fit is not lost to rounding.
    const float step = cell + gap;
    return step > 0.0f ? std::max(1, static_cast<int>(std::floor((inner + gap + 0.001f) / step))) : 1;
}
}  // namespace

GridLayoutGroup::Counts GridLayoutGroup::CellCounts(int n, Vec2 inner) const {
    if (n <= 0) return {};
    const bool rowsFirst = startAxis == Axis::Horizontal;
    int along = 1;  // cells in a row (rows first) or in a column (columns first)
    if (constraint == Constraint::FixedColumnCount) along = rowsFirst ? constraintCount : 0;
    else if (constraint == Constraint::FixedRowCount) along = rowsFirst ? 0 : constraintCount;
    else along = rowsFirst ? FitCount(inner.x, cellSize.x, spacing.x) : FitCount(inner.y, cellSize.y, spacing.y);
    // With rows first and FixedRowCount 2, 7 children give 4 to a row.
    if (along == 0) {
        // The fixed count is of the other direction: derive this one from it.
        const int other = std::max(1, constraintCount);
        along = CeilDiv(n, other);
    }
    // Capped at n, so that a few children are aligned by the cells they really fill.
    along = std::clamp(along, 1, n);
    const int across = CeilDiv(n, along);
    return rowsFirst ? Counts{along, across} : Counts{across, along};
}

Vec2 GridLayoutGroup::BlockSize(Counts c) const {
    // An empty grid would otherwise measure minus one gap.
    if (c.columns == 0) return {};
    return {c.columns * cellSize.x + (c.columns - 1) * spacing.x, c.rows * cellSize.y + (c.rows - 1) * spacing.y};
}

void GridLayoutGroup::FitToContent() {
    const auto& kids = LayoutChildren();
    const Vec2 size = OwnRect().Size();
    const Vec2 inner{size.x - PadSum(0), size.y - PadSum(1)};
    const Vec2 block = BlockSize(CellCounts(static_cast<int>(kids.size()), inner));
    // The other side stays as it is, because a Flexible count is derived from it.
    if (startAxis == Axis::Horizontal) SetOwnSize(1, PadSum(1) + block.y);
    else SetOwnSize(0, PadSum(0) + block.x);
}

void GridLayoutGroup::PlaceChildren() {
    const auto& kids = LayoutChildren();
    const Vec2 size = OwnRect().Size();
    const Vec2 inner{size.x - PadSum(0), size.y - PadSum(1)};
    const Counts counts = CellCounts(static_cast<int>(kids.size()), inner);
    if (counts.columns == 0) return;
    const Vec2 block = BlockSize(counts);
    // A block larger than the inner size makes the difference negative and overflows according to
    // the alignment.
    const float left = PadStart(0) + (inner.x - block.x) * AlignFraction(0);
    const float top = PadStart(1) + (inner.y - block.y) * AlignFraction(1);
    for (size_t i = 0; i < kids.size(); ++i) {
        const int index = static_cast<int>(i);
        const int column = startAxis == Axis::Horizontal ? index % counts.columns : index / counts.rows;
        const int row = startAxis == Axis::Horizontal ? index / counts.columns : index % counts.rows;
        SetChildRect(*kids[i].object, left + column * (cellSize.x + spacing.x), top + row * (cellSize.y + spacing.y), cellSize);
    }
}

void GridLayoutGroup::AddToLayoutKey(LayoutKey& key) const {
    LayoutGroup::AddToLayoutKey(key);
    key.Add(cellSize);
    key.Add(spacing);
    key.Add(static_cast<int>(startAxis));
    key.Add(static_cast<int>(constraint));
    key.Add(constraintCount);
}

}  // namespace arc
