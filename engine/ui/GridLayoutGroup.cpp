/*
 * Measures and places children in a grid of equal cells. The horizontal calculation turns a column
 * count into a width, and the vertical one turns a row count into a height. With a flexible
 * constraint the vertical calculation reads the rectangle's width, so that width must be settled
 * first. SetLayoutHorizontal gives the cells their size and SetLayoutVertical their final places.
 * Each step collects the children afresh.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::ui {

ENGINE_REGISTER(GridLayoutGroup)

namespace {
int CeilDiv(int a, int b) {
    // Rounds up, so a partly filled line still counts: 7 children at 3 per line need 3 lines.
    return b > 0 ? (a + b - 1) / b : 0;
}
}  // namespace

void GridLayoutGroup::Reflect(Reflector<GridLayoutGroup>& r) {
    r.Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

int GridLayoutGroup::FittingCount(float space, float cell, float gap, float pad) const {
    if (cell + gap <= 0) return INT_MAX;
    // A hair of slack, so a width of exactly n cells holds n.
    return std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int n = static_cast<int>(CollectChildren().size());
    // A count of zero or less in the data is treated as 1.
    int count = std::max(1, constraintCount);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == GridConstraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, count);
    } else {
        // A flexible grid can go down to one column but prefers a nearly square shape: 10 children
        // give ceil(3.16) = 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    auto width = [&](int columns) {
        // Every column brings a cell and a gap, then one gap is taken back: 3 columns of 100 with
        // gaps of 10 give 330 - 10 = 320 plus padding.
        return padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(columns) -
               spacing.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(CollectChildren().size());
    int count = std::max(1, constraintCount);
    int rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        rows = CeilDiv(n, count);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
    } else {
        RectTransform* rt = rectTransform();
        int columns =
            FittingCount(rt ? rt->size().x : 0, cellSize.x, spacing.x, padding.horizontal());
        // The height follows from the current width: 10 children with 4 fitting columns need 3
        // rows.
        rows = CeilDiv(n, columns);
    }
    float height =
        padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Sizes only; the vertical step knows the rows and places every cell.
    for (RectTransform* child : CollectChildren()) {
        SetChildAlongAxis(child, 0, 0, cellSize.x);
        SetChildAlongAxis(child, 1, 0, cellSize.y);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    const std::vector<RectTransform*>& cells = CollectChildren();
    int n = static_cast<int>(cells.size());
    if (n == 0) return;
    RectTransform* rt = rectTransform();
    Vec2 size = rt ? rt->size() : Vec2{};
    int count = std::max(1, constraintCount);
    int columns, rows;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = count;
        rows = CeilDiv(n, columns);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        columns = CeilDiv(n, rows);
    } else {
        columns = FittingCount(size.x, cellSize.x, spacing.x, padding.horizontal());
        rows = FittingCount(size.y, cellSize.y, spacing.y, padding.vertical());
    }
    bool byRows = startAxis == GridAxis::Horizontal;
    int perLine = byRows ? columns : rows;
    int usedColumns, usedRows;
    if (byRows) {
        // Only the cells the children can reach count for the alignment: 2 children with room for
        // 5 columns use 2, so the pair is aligned rather than a mostly empty row.
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }
    Vec2 required{
        static_cast<float>(usedColumns) * cellSize.x +
            static_cast<float>(usedColumns - 1) * spacing.x,
        static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y};
    Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 per line, child 5 goes to column 2, row 1 when filling by rows, and to column 1,
        // row 2 when filling by columns.
        int x = byRows ? i % perLine : i / perLine;
        int y = byRows ? i / perLine : i % perLine;
        // Mirrors within the used columns, not the fitting ones: of 3 used columns, column 0
        // becomes column 2.
        if (fromRight) x = usedColumns - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        SetChildAlongAxis(cells[static_cast<size_t>(i)], 0,
                          start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(cells[static_cast<size_t>(i)], 1,
                          start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

}  // namespace engine::ui
