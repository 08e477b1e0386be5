/*
 * Works out how large a grid wants to be and places the children in its cells, one axis at a time.
 * CalculateLayoutInput reports the size; SetLayout sets only widths in the horizontal pass and
 * does all the placing in the vertical one. The horizontal result must be applied before the
 * vertical input is calculated, because without a constraint the row count comes from the current
 * width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Rounds up, so 5 children in rows of 3 need 2 rows; a divisor of zero or less gives `a` back.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

int GridLayoutGroup::Fit(float length, float cell, float gap, int count) {
    float step = cell + gap;
    // Cells that do not advance never use up the length, so all children count as fitting; the
    // negated test also catches NaN.
    if (!(step > 0)) return std::max(count, 1);
    // A row of cells has one gap fewer than cells, so a gap is added to the length: cells of 100
    // with gap 10 in 320 give 330 / 110 = 3, where 320 / 110 would give 2. The 0.001 keeps
    // rounding from losing a cell that just fits.
    double fit = std::floor((length + gap + 0.001f) / step);
    if (!(fit >= 1)) return 1;
    // Capped while still a double, so a huge quotient cannot overflow the cast.
    return static_cast<int>(std::min<double>(fit, std::max(count, 1)));
}

void GridLayoutGroup::CalculateLayoutInput(RectAxis axis) {
    int n = static_cast<int>(LayoutChildren().size());
    if (axis == RectAxis::Horizontal) {
        int minCols = 1, prefCols = 1;
        if (constraint == GridConstraint::FixedColumnCount) {
            minCols = prefCols = Constraint();
        } else if (constraint == GridConstraint::FixedRowCount) {
            minCols = prefCols = CeilDiv(n, Constraint());
        } else {
            // Prefers a roughly square grid: 5 children ask for 3 columns, while the minimum stays
            // at one.
            prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        }
        // Every column brings a gap and the surplus one is taken off: 3 columns of 100 with
        // spacing 10 make 320 plus padding.
        auto width = [&](int cols) { return padding.Horizontal() + (cellSize.x + spacing.x) * cols - spacing.x; };
        SetTotals(axis, width(minCols), width(std::max(minCols, prefCols)), -1);
        return;
    }
    int rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        rows = CeilDiv(n, Constraint());
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = Constraint();
    } else {
        RectTransform* self = RectOf(*this);
        float width = self ? self->GetRect().width : 0;
        rows = CeilDiv(n, Fit(width - padding.Horizontal(), cellSize.x, spacing.x, n));
    }
    float height = padding.Vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    SetTotals(axis, height, height, -1);
}

void GridLayoutGroup::CellCounts(int n, int& across, int& down) const {
    RectTransform* self = RectOf(*this);
    Rect r = self ? self->GetRect() : Rect{};
    if (constraint == GridConstraint::FixedColumnCount) {
        across = Constraint();
        down = std::max(1, CeilDiv(n, across));
    } else if (constraint == GridConstraint::FixedRowCount) {
        down = Constraint();
        across = std::max(1, CeilDiv(n, down));
    } else {
        across = Fit(r.width - padding.Horizontal(), cellSize.x, spacing.x, n);
        down = Fit(r.height - padding.Vertical(), cellSize.y, spacing.y, n);
    }
}

void GridLayoutGroup::SetLayout(RectAxis axis) {
    auto children = LayoutChildren();
    if (axis == RectAxis::Horizontal) {
        // Sizes first, so that children can lay themselves out at their width; positions follow
        // with the vertical pass.
        for (RectTransform* child : children) SetChildAlongAxis(*child, axis, 0, cellSize.x);
        return;
    }
    int n = static_cast<int>(children.size());
    // The clamps below need an upper bound of at least 1, which an empty grid would not give.
    if (n == 0) return;
    int across = 1, down = 1;
    CellCounts(n, across, down);
    int perMain, actualX, actualY;
    if (startAxis == GridAxis::Horizontal) {
        perMain = across;
        // The block is aligned by the cells it uses, not by those it could hold: a fixed 3 columns
        // with 2 children counts as 2 wide.
        actualX = std::clamp(across, 1, n);
        actualY = std::clamp(down, 1, CeilDiv(n, perMain));
    } else {
        perMain = down;
        actualY = std::clamp(down, 1, n);
        actualX = std::clamp(across, 1, CeilDiv(n, perMain));
    }
    Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vec2 start{StartOffset(RectAxis::Horizontal, required.x), StartOffset(RectAxis::Vertical, required.y)};
    bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == GridAxis::Horizontal) {
            x = i % perMain;
            y = i / perMain;
        } else {
            x = i / perMain;
            y = i % perMain;
        }
        // Mirrors within the used cells: of 3 columns, column 0 becomes 2.
        if (fromRight) x = actualX - 1 - x;
        if (fromBottom) y = actualY - 1 - y;
        RectTransform& child = *children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, RectAxis::Horizontal, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(child, RectAxis::Vertical, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace engine
