/*
 * Places children in equal cells in four steps that lean on one another. The two Calculate methods
 * turn the child count and the constraint into a wanted width and height. SetCellsAlongAxis then
 * runs once per axis: the horizontal run sets anchors and sizes, and the vertical run computes the
 * grid and writes both coordinates. It needs the final width and height, so the vertical run has
 * to come last. The child list in rectChildren_ is shared by all steps.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "engine/core/MathCodecs.h"
#include "engine/ui/RectTransform.h"

namespace sky {

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
    t.Base<LayoutGroup>();
    t.Field("startCorner", &GridLayoutGroup::startCorner);
    t.Field("startAxis", &GridLayoutGroup::startAxis);
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

std::size_t GridLayoutGroup::SettingsHash() const {
    // Starts from the base hash and folds in the grid's own settings. A new setting that affects
    // layout belongs here too, or changing it leaves the hash the same.
    std::size_t h = LayoutGroup::SettingsHash();
    const std::hash<float> hf;
    h = h * 31 + static_cast<std::size_t>(startCorner);
    h = h * 31 + static_cast<std::size_t>(startAxis);
    h = h * 31 + hf(cellSize.x);
    h = h * 31 + hf(cellSize.y);
    h = h * 31 + hf(spacing.x);
    h = h * 31 + hf(spacing.y);
    h = h * 31 + static_cast<std::size_t>(constraint);
    h = h * 31 + static_cast<std::size_t>(constraintCount);
    return h;
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base step runs before rectChildren_ is counted; the vertical calculation has no such
    // call and uses the list as it stands.
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren_.size());
    const int cc = std::max(1, constraintCount);
    int minColumns = 0, preferredColumns = 0;
    if (constraint == GridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = cc;
    } else if (constraint == GridConstraint::FixedRowCount) {
        // Columns needed to hold the children in cc rows: 7 children in 3 rows give ceil(2.332) =
        // 3. The small subtraction keeps an exact quotient such as 6 / 3 from rounding up to an
        // extra column.
        minColumns = preferredColumns = static_cast<int>(std::ceil(static_cast<float>(count) / cc - 0.001f));
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 7 children
        // give ceil(2.65) = 3 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float ph = static_cast<float>(padding.horizontal());
    // The last column has no gap after it, so one spacing is taken off. With padding 20, cells of
    // 100, spacing 10 and 3 columns this is 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(ph + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          ph + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren_.size());
    const int cc = std::max(1, constraintCount);
    int minRows = 0;
    if (constraint == GridConstraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / cc - 0.001f));
    } else if (constraint == GridConstraint::FixedRowCount) {
        minRows = cc;
    } else {
        const RectTransform* rt = rectTransform();
        const float width = rt ? rt->rect().width : 0.0f;
        // The row count depends on the current width, so the width must be settled first. One
        // spacing is added because n cells have n - 1 gaps: width 320, no padding, cells of 100
        // and spacing 10 give 330 / 110 = 3 columns, and 7 children then need 3 rows. The 0.001
        // stops a rounding error from losing a column that fits exactly.
        const int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / cellCountX));
    }
    const float minSpace = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes only; positions are set with the vertical pass.
        for (RectTransform* child : rectChildren_) {
            child->SetAnchors(Vector2(0, 1), Vector2(0, 1));
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    const RectTransform* rt = rectTransform();
    // An empty grid must leave here, since the clamps below would otherwise have an upper bound of
    // 0 under a lower bound of 1.
    if (!rt || count == 0) return;
    const float width = rt->rect().width;
    const float height = rt->rect().height;
    const int cc = std::max(1, constraintCount);
    int cellCountX = 1, cellCountY = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        cellCountX = cc;
        // Whole division plus one for a remainder: 7 children in 3 columns make 2 + 1 = 3 rows.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == GridConstraint::FixedRowCount) {
        cellCountY = cc;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A cell step of zero or less cannot divide the width, so the count is unbounded here and
        // the clamps below cut it to the number of children.
        cellCountX = cellSize.x + spacing.x <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((height - padding.vertical() + spacing.y + 0.001f) /
                                                                   (cellSize.y + spacing.y))));
    }
    // Splits the corner into two flags, 1 meaning right for cornerX and lower for cornerY.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == GridAxis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Cuts the grid to the cells in use, so that alignment and mirroring ignore empty tracks:
        // 2 children in a 5-column grid give actualX = 2 and actualY = 1.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(static_cast<float>(count) / cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(static_cast<float>(count) / cellsPerMainAxis)));
    }
    const Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                           actualY * cellSize.y + (actualY - 1) * spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis == GridAxis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors the index inside the used grid: with 3 columns, index 0 from a right corner
        // becomes column 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform& child = *rectChildren_[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

}  // namespace sky
