#pragma once
// GridLayoutGroup: places the children in cells of `cellSize` with `spacing` between them,
// filling rows (or columns, by `startAxis`) from `startCorner`. Without a constraint as many
// cells fit across as the width allows; a fixed column or row count fixes one side. The grid
// as a whole is placed by `childAlignment`.

#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner {
    UpperLeft,
    UpperRight,
    LowerLeft,
    LowerRight
};
enum class GridAxis {
    Horizontal,
    Vertical
};
enum class GridConstraint {
    Flexible,
    FixedColumnCount,
    FixedRowCount
};

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;  // values below 1 count as 1

    void CalculateLayoutInput(RectAxis axis) override;
    void SetLayout(RectAxis axis) override;

    // Cells across and down for `count` children in the current rect.
    void CellCounts(int count, int& across, int& down) const;

private:
    int Constraint() const { return constraintCount < 1 ? 1 : constraintCount; }
    // How many cells of `cell` with `gap` fit into `length` (at least 1).
    static int Fit(float length, float cell, float gap, int count);
};

}  // namespace engine
