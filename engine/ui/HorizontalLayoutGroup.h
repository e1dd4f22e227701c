#pragma once
// HorizontalLayoutGroup: children in a row, left to right.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace sky {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void Describe(TypeBuilder<HorizontalLayoutGroup>& t);
};

}  // namespace sky
