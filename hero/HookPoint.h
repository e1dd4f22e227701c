#pragma once
// A point the web can hook to: the hero flies to its target point. The
// selection indicator is shown only for the selected point.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class HookPoint : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<HookPoint>& t) {
        t.Base<MonoBehaviour>();
        t.Field("selectionIndicator", &HookPoint::selectionIndicator);
        t.Field("targetMovePoint", &HookPoint::targetMovePoint);
    }

    Ref<GameObject> selectionIndicator;
    Ref<Transform> targetMovePoint;

    Transform* TargetMovePoint() const { return targetMovePoint.Get(); }
    // The indicator shows when `selected` and `hookPoint` is this point.
    void SetSelected(bool selected, const HookPoint* hookPoint) {
        if (GameObject* indicator = selectionIndicator.Get()) indicator->SetActive(selected && hookPoint == this);
    }
};

}  // namespace sky
