#pragma once
// Base of the toolkit's components: while enabled on an active object it is
// listed on its RectTransform, which is how canvases, layout and raycasts
// find the parts of an object without searching.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class RectTransform;

class UIBehaviour : public MonoBehaviour {
public:
    // The object's RectTransform, or null when it has a plain Transform.
    RectTransform* rectTransform() const;
    bool IsActive() const { return isAttached() && isActiveAndEnabled(); }

    static void Describe(TypeBuilder<UIBehaviour>& t);

protected:
    // Subclasses that override these call the base first.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sky
