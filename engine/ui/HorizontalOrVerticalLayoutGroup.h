#pragma once
// Shared logic of the horizontal and vertical layout groups: children in a
// row or column with spacing. With child control a child gets a size
// between its min and preferred size (by how much room there is) plus its
// share of the rest by flexible size; force expand raises every flexible
// size to at least 1. Without child control a child keeps its size and is
// only placed (aligned inside its cell).
#include "engine/ui/LayoutGroup.h"

namespace sky {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

protected:
    // A column (true) or a row (false).
    virtual bool isVertical() const = 0;
    std::size_t SettingsHash() const override;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

}  // namespace sky
