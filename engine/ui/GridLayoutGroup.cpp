/*
 * Lays children out in a grid of equal cells. The horizontal input pass reports widths from the
 * column count, and the vertical one derives the rows, in flexible mode from the width the grid
 * already has. SetCellsAlongAxis() then sizes the children on axis 0 and places them in both
 * directions on axis 1, so the horizontal pass must come first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <climits>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Rounds up: 7 children at 3 per row give 2 + 1 = 3 rows. Adding per - 1 before dividing would
// overflow when per is INT_MAX, which the callers do pass.
int CeilDiv(int count, int per) {
    return per <= 0 ? 0 : count / per + (count % per > 0 ? 1 : 0);
}

}  // namespace

void GridLayoutGroup::SetCellSize(Vector2 size) {
    // An unchanged size must not trigger another layout.
    if (size.x == cellSize_.x && size.y == cellSize_.y) return;
    cellSize_ = size;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    if (spacing.x == spacing_.x && spacing.y == spacing_.y) return;
    spacing_ = spacing;
    SetDirty();
}

void GridLayoutGroup::SetConstraintCount(int count) {
    // At least 1, because the count is used as a divisor.
    SetProperty(constraintCount_, count < 1 ? 1 : count);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount_);
    } else {
        // Prefers a roughly square grid: 10 children give 4 columns. The minimum stays at 1.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    }
    const float pad = static_cast<float>(padding().horizontal());
    // The last column has no gap after it, so one spacing comes off. Padding 20, cells of 100 and
    // gaps of 10 make 20 + 330 - 10 = 340 for 3 columns.
    SetLayoutInputForAxis(
        pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
        pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        const float width = rectTransform()->rect().width;
        const float step = cellSize_.x + spacing_.x;
        // Width 320 without padding, cells of 100 and gaps of 10 give 330 / 110 = 3 columns; the
        // 0.001 keeps rounding error from losing the third. A step of zero or less cannot be
        // divided by, so everything goes in one row.
        const int columns =
            step <= 0.0f
                ? INT_MAX
                : Mathf::Max(1, Mathf::FloorToInt((width - static_cast<float>(padding().horizontal()) +
                                                   spacing_.x + 0.001f) /
                                                  step));
        minRows = CeilDiv(count, columns);
    }
    const float space = static_cast<float>(padding().vertical()) +
                        (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Cell sizes first; positions follow in the vertical pass, once sizes are known on both axes.
        for (RectTransform* child : children)
            child->SetRect(Vector2::Up(), Vector2::Up(), child->anchoredPosition(), cellSize_);
        return;
    }
    if (count == 0) return;

    const Rect r = rectTransform()->rect();
    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        // Children that fit in one row leave cellsY at 1.
        if (count > cellsX) cellsY = CeilDiv(count, cellsX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        if (count > cellsY) cellsX = CeilDiv(count, cellsY);
    } else {
        auto fit = [](float length, int pad, float cell, float gap) {
            const float step = cell + gap;
            if (step <= 0.0f) return INT_MAX;
            return Mathf::Max(1, Mathf::FloorToInt((length - static_cast<float>(pad) + gap + 0.001f) / step));
        };
        cellsX = fit(r.width, padding().horizontal(), cellSize_.x, spacing_.x);
        cellsY = fit(r.height, padding().vertical(), cellSize_.y, spacing_.y);
    }

    // The remainder picks the right-hand side and the quotient the bottom: 3 gives 1 and 1, so
    // both directions are mirrored.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        // Limits the block to the columns and rows the children can fill. With room for 5 columns
        // but 3 children, actualX is 3, so the start offset is worked out for 3 cells and not for
        // 5.
        perMainAxis = cellsX;
        actualX = Mathf::Clamp(cellsX, 1, count);
        actualY = Mathf::Clamp(cellsY, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = Mathf::Clamp(cellsY, 1, count);
        actualX = Mathf::Clamp(cellsX, 1, CeilDiv(count, perMainAxis));
    }

    const Vector2 required(
        static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
        static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));

    for (int i = 0; i < count; ++i) {
        int x, y;
        // With 3 cells along the main axis, child 5 lands at column 2, row 1 when filling rows,
        // and at column 1, row 2 when filling columns.
        if (startAxis_ == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors within the used block: of 4 columns, column 0 becomes 3.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform* child = children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x),
                          cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y),
                          cellSize_.y);
    }
}

}  // namespace engine
