/*
 * Lists a component on its RectTransform when enabled and removes it when disabled; on an object
 * with a plain Transform both do nothing.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/ui/RectTransform.h"

namespace sky {

void UIBehaviour::Describe(TypeBuilder<UIBehaviour>& t) { t.Base<MonoBehaviour>(); }

RectTransform* UIBehaviour::rectTransform() const { return isAttached() ? AsRectTransform(transform()) : nullptr; }

void UIBehaviour::OnEnable() {
    if (RectTransform* rt = rectTransform()) rt->RegisterUi(*this);
}

void UIBehaviour::OnDisable() {
    if (RectTransform* rt = rectTransform()) rt->UnregisterUi(*this);
}

}  // namespace sky
