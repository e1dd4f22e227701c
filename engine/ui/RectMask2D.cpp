/*
 * Registers RectMask2D with its base class and no fields of its own.
 */
#include "engine/ui/RectMask2D.h"

namespace sky {

void RectMask2D::Describe(TypeBuilder<RectMask2D>& t) { t.Base<UIBehaviour>(); }

}  // namespace sky
