#pragma once
// The world-space quest pointer: an arrow that rides along with the hero's
// rig (or, with localSpace, sits under the main camera at `offset`) and
// looks at the current quest target. Inactive from its start until the
// first level-ready event, which runs Init.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "ui/QuestPointer.h"

namespace sky {

class EventSO;

class QuestPointer3D : public QuestPointer {
public:
    static void Describe(TypeBuilder<QuestPointer3D>& t);

    Ref<EventSO> sceneLoadingEvent;
    Ref<Transform> playerTransform;  // the hero's rig
    Vector3 offset;
    bool localSpace = false;

protected:
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void RotatePointerToTarget() override;
};

}  // namespace sky
