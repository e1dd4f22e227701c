/*
 * Switches a quest row between its counting and completed looks, and gives the pool access to the
 * row through its object name.
 */
#include "ui/MultiResourcesUIElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sky {

void MultiResourcesUIElement::Describe(TypeBuilder<MultiResourcesUIElement>& t) {
    t.Base<MonoBehaviour>();
    t.Field("icon", &MultiResourcesUIElement::icon);
    t.Field("text", &MultiResourcesUIElement::text);
    t.Field("completionIndicator", &MultiResourcesUIElement::completionIndicator);
}

void MultiResourcesUIElement::SetCompletionIndication(bool done) {
    if (!completionIndicator) return;
    if (Text* label = text.Get()) label->gameObject().SetActive(!done);
    // The icon is made transparent instead of inactive, and the other branch restores opaque
    // white, so a reused row can return to its counting look.
    if (Image* image = icon.Get()) image->SetColor(done ? Color(0, 0, 0, 0) : Color(1, 1, 1, 1));
}

void MultiResourcesUIElement::Rescale() { transform().SetLocalScale(Vector3::one()); }

std::string MultiResourcesUIElement::GetName() const { return gameObject().name(); }
void MultiResourcesUIElement::SetName(const std::string& name) { gameObject().SetName(name); }

}  // namespace sky
