/*
 * Describes the row layout through its base, adding no fields.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace sky {

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& t) { t.Base<HorizontalOrVerticalLayoutGroup>(); }

}  // namespace sky
