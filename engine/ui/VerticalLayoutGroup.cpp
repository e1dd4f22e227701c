/*
 * Describes the type through its base alone, adding no fields.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace sky {

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& t) { t.Base<HorizontalOrVerticalLayoutGroup>(); }

}  // namespace sky
