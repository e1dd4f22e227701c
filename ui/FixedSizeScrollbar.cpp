/*
 * Lets the base scroll bar do its work first and then puts the handle size back, so the fixed
 * share overrides whatever size the base call left behind.
 */
#include "ui/FixedSizeScrollbar.h"

namespace sky {

void FixedSizeScrollbar::Describe(TypeBuilder<FixedSizeScrollbar>& t) {
    t.Base<Scrollbar>();
    t.Field("fixedHandleSize", &FixedSizeScrollbar::fixedHandleSize).AtLeast(0.0f).AtMost(1.0f);
}

void FixedSizeScrollbar::RestoreHandleSize() {
    if (handleRect) SetSize(fixedHandleSize);
}

void FixedSizeScrollbar::SetValueWithoutNotify(float input) {
    Scrollbar::SetValueWithoutNotify(input);
    RestoreHandleSize();
}

void FixedSizeScrollbar::OnRectTransformDimensionsChange() {
    Scrollbar::OnRectTransformDimensionsChange();
    RestoreHandleSize();
}

}  // namespace sky
