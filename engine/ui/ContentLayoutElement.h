#pragma once
// ContentLayoutElement: a layout element sized by its content alone. It has
// no minimum (0), no flexible size (-1), priority 0 and nothing to compute
// ahead of a pass; the graphic it belongs to reports its preferred size
// (an image's sprite, a text's string).
#include "engine/ui/ILayoutElement.h"

namespace sky {

class ContentLayoutElement : public ILayoutElement {
public:
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }
};

}  // namespace sky
