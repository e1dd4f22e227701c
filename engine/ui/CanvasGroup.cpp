/*
 * Combines the settings of nested groups by walking from an object up through its parents, passing
 * over those without a RectTransform or a group.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sky {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Base<UIBehaviour>();
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent()) {
        const RectTransform* rt = AsRectTransform(g->transform());
        const CanvasGroup* cg = rt ? rt->uiParts().canvasGroup : nullptr;
        if (!cg) continue;
        if (!cg->interactable) return false;
        // Tested after the group's own flag, so a group that ignores its parents can still block
        // interaction itself.
        if (cg->ignoreParentGroups) return true;
    }
    return true;
}

// Alpha 0.5 inside a group of 0.5 gives 0.25; if the inner group ignores its parents, the walk
// ends there with 0.5.
float CanvasGroup::CombinedAlpha(const GameObject& go) {
    float a = 1.0f;
    for (const GameObject* g = &go; g; g = g->parent()) {
        const RectTransform* rt = AsRectTransform(g->transform());
        const CanvasGroup* cg = rt ? rt->uiParts().canvasGroup : nullptr;
        if (!cg) continue;
        a *= cg->alpha;
        if (cg->ignoreParentGroups) break;
    }
    return a;
}

}  // namespace sky
