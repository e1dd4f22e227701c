#pragma once
// The office mission's cube: a telekinetic prop the hero carries onto the
// pressure plate, and a level entity that the cube task's pointer finds.
// It knows whether the hero holds it.
#include <string>

#include "engine/core/TypeBuilder.h"
#include "hero/SimpleTelekineticObject.h"
#include "world/IEntity.h"

namespace sky {

class OfficeMissionCube : public SimpleTelekineticObject, public IEntity {
public:
    static void Describe(TypeBuilder<OfficeMissionCube>& t) { t.Base<SimpleTelekineticObject>(); }

    // Held only when the grab attached the joint.
    void StartDragging(Rigidbody* dragBody) override;
    void Release() override;
    bool IsDragged() const { return isDragged; }

    void SetVisibleForPlayer(bool) override {}
    bool IsVisibleForPlayer() const override { return true; }
    Transform* GetTransform() const override { return &transform(); }
    Transform* GetPointerAnchor() const override { return &transform(); }
    std::string GetEntityName() const override;

private:
    bool isDragged = false;
};

}  // namespace sky
