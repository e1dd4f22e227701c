#pragma once
// VerticalLayoutGroup: children in a column, top to bottom.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace sky {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(TypeBuilder<VerticalLayoutGroup>& t);

protected:
    bool isVertical() const override { return true; }
};

}  // namespace sky
