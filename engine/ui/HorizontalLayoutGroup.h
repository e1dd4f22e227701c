#pragma once
// HorizontalLayoutGroup: children in a row, left to right.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace sky {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(TypeBuilder<HorizontalLayoutGroup>& t);

protected:
    bool isVertical() const override { return false; }
};

}  // namespace sky
