#pragma once
// CanvasGroup: alpha, interactivity and raycast blocking for a subtree.
// Alphas multiply down the tree; interactable and blocksRaycasts are and-ed
// with the enclosing groups unless ignoreParentGroups is set.
#include "engine/ui/UIBehaviour.h"

namespace sky {

class GameObject;

class CanvasGroup : public UIBehaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the groups above `go` (itself included) let its selectables react.
    static bool AllowsInteraction(const GameObject& go);
    // Combined alpha of the groups above `go` (itself included).
    static float CombinedAlpha(const GameObject& go);

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace sky
