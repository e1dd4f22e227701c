/*
 * Registers the mask's one serialized field and looks up the shape graphic through the
 * RectTransform's list of enabled components.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace sky {

void Mask::Describe(TypeBuilder<Mask>& t) {
    t.Base<UIBehaviour>();
    t.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

Graphic* Mask::graphic() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->uiParts().graphic : nullptr;
}

}  // namespace sky
