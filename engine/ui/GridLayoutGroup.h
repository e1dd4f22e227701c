/*
 * Declares the grid's settings and splits its layout over two passes that share one private
 * routine. The horizontal pass only prepares the children's anchors and sizes, and the vertical
 * pass positions them on both axes, so it must follow the horizontal one.
 */
#pragma once
// GridLayoutGroup: children in cells of cellSize, filled from startCorner
// along startAxis; the number of columns or rows can be fixed.
#include "engine/core/EnumTable.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace sky {

// The numbers take part in arithmetic: value % 2 is 1 for a right corner and value / 2 is 1 for a
// lower one, so LowerLeft = 2 splits into 0 and 1. Renumbering would mirror the wrong axis.
enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

template <>
struct EnumTraits<GridCorner> {
    static constexpr EnumMember<GridCorner> members[] = {
        {GridCorner::UpperLeft, "UpperLeft"}, {GridCorner::UpperRight, "UpperRight"},
        {GridCorner::LowerLeft, "LowerLeft"}, {GridCorner::LowerRight, "LowerRight"}};
};
template <>
struct EnumTraits<GridAxis> {
    static constexpr EnumMember<GridAxis> members[] = {{GridAxis::Horizontal, "Horizontal"},
                                                       {GridAxis::Vertical, "Vertical"}};
};
template <>
struct EnumTraits<GridConstraint> {
    static constexpr EnumMember<GridConstraint> members[] = {
        {GridConstraint::Flexible, "Flexible"},
        {GridConstraint::FixedColumnCount, "FixedColumnCount"},
        {GridConstraint::FixedRowCount, "FixedRowCount"}};
};

class GridLayoutGroup : public LayoutGroup {
public:
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    GridConstraint constraint = GridConstraint::Flexible;
    // Read only when constraint fixes the columns or rows; smaller values are raised to 1 before
    // use, which also keeps the divisions by it valid.
    int constraintCount = 2;  // at least 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    static void Describe(TypeBuilder<GridLayoutGroup>& t);

protected:
    std::size_t SettingsHash() const override;

private:
    void SetCellsAlongAxis(int axis);
};

}  // namespace sky
