#pragma once
// Children in a grid of cellSize cells, spacing apart: along rows first (startAxis Horizontal,
// from the upper left) or down columns first (Vertical). The number of columns (or rows) comes
// from constraint: Flexible fits as many as the inner width (height) allows, FixedColumnCount and
// FixedRowCount take constraintCount. Every child is sized to the cell; the block of cells is
// placed by childAlignment. fitContent sizes the group's height (startAxis Horizontal) or width
// (Vertical) to the rows or columns used.
#include "platform/ui/LayoutGroup.h"

namespace arc {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void FitToContent() override;
    void PlaceChildren() override;
    void AddToLayoutKey(LayoutKey& key) const override;

private:
    struct Counts {
        int columns = 0;
        int rows = 0;
    };
    Counts CellCounts(int children, Vec2 inner) const;
    Vec2 BlockSize(Counts counts) const;
};

}  // namespace arc
