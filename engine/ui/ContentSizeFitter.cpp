/*
 * Resizes its own rectangle to its content along each axis, and asks for a layout rebuild when it
 * is enabled or disabled or its dimensions change.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace sky {

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& t) {
    t.Base<UIBehaviour>();
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::OnEnable() {
    UIBehaviour::OnEnable();
    world().System<UISystem>().RegisterFitter(*this);
    SetDirty();
}

void ContentSizeFitter::OnDisable() {
    if (UISystem* ui = world().FindSystem<UISystem>()) ui->UnregisterFitter(*this);
    // Marked after unregistering, so the rebuild is requested once UISystem has let go of this
    // fitter.
    SetDirty();
    UIBehaviour::OnDisable();
}

void ContentSizeFitter::SetDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// Axis 0 is horizontal and 1 vertical, and the cast below needs RectTransform::Axis to use the
// same numbers. An unconstrained axis keeps its current size.
void ContentSizeFitter::Fit(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace sky
