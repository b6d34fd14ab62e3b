/*
 * Measures and places equal cells in four passes. The CalculateLayoutInput methods turn the child
 * count and the constraint into columns and rows and report the space these take.
 * SetLayoutHorizontal then fixes anchors and sizes, and SetLayoutVertical works out the counts
 * again from the rect's size and sets positions on both axes. The width must be settled before the
 * vertical passes, because a flexible grid derives its rows from it.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

void GridLayoutGroup::Fields(FieldVisitor& f) {
    LayoutGroupFields(f);
    f.Field("startCorner", startCorner);
    f.Field("startAxis", startAxis);
    f.Field("cellSize", cellSize);
    f.Field("spacing", spacing);
    f.Field("constraint", constraint);
    f.Field("constraintCount", constraintCount);
}

namespace {
// Rounds up, as a partly filled row still takes a whole one: 7 children in 3 columns give 3 rows.
int CeilDiv(int n, int d) {
    return d <= 0 ? n : n / d + (n % d > 0 ? 1 : 0);
}

// How many cells fit along a length, at least one.
int CellsThatFit(float length, int padding, float cell, float gap) {
    // A step of zero or less would divide by zero or give a negative count, so the number of cells
    // is left unbounded.
    if (cell + gap <= 0) return INT_MAX;
    // A run has one gap fewer than cells, so a gap is added to the length first: 320 with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps a rounding error from dropping the
    // last cell.
    return std::max(1, static_cast<int>(std::floor((length - padding + gap + 0.001f) / (cell + gap))));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(RectChildren().size());
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = Count();
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, Count());
    } else {
        minColumns = 1;
        // Close to a square: 5 children give ceil(2.24) = 3 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float h = static_cast<float>(padding.horizontal());
    SetLayoutInputForAxis(h + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          h + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(RectChildren().size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, Count());
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = Count();
    } else {
        RectTransform* self = rectTransform();
        float width = self ? self->Size().x : 0;
        minRows = CeilDiv(n, CellsThatFit(width, padding.horizontal(), cellSize.x, spacing.x));
    }
    float minSpace = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Cells are sized in the horizontal pass and placed in the vertical one, when both sizes are known.
    const Vector2 topLeft{0, 1};
    for (RectTransform* child : RectChildren()) {
        if (child->AnchorMin() != topLeft) child->SetAnchorMin(topLeft);
        if (child->AnchorMax() != topLeft) child->SetAnchorMax(topLeft);
        if (child->SizeDelta() != cellSize) child->SetSizeDelta(cellSize);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    RectTransform* self = rectTransform();
    auto children = RectChildren();
    int n = static_cast<int>(children.size());
    if (!self || n == 0) return;
    Vector2 size = self->Size();
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = Count();
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = Count();
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = CellsThatFit(size.x, padding.horizontal(), cellSize.x, spacing.x);
        cellsY = CellsThatFit(size.y, padding.vertical(), cellSize.y, spacing.y);
    }
    // The corner's value packs two flags, right in the low bit and lower in the next: LowerLeft =
    // 2 gives 0 and 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // The block to align holds only cells in use: 2 children with room for 5 columns are
        // aligned as a block 2 wide.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(n, perMainAxis)));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(n, perMainAxis)));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors the index within the used block: of 3 columns, column 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace engine
