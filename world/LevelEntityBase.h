#pragma once
// The plain registrable level entity (carried quest items and their
// delivery spots derive from it). It registers once, when it starts, and
// unregisters whenever it is disabled; enabled again it stays out. Always
// visible; distances are measured to its own transform.
#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/OptionalCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/IEntity.h"

namespace sky {

class ILevelEntitiesManager;

class LevelEntityBase : public MonoBehaviour, public IEntity {
public:
    static void Describe(TypeBuilder<LevelEntityBase>& t);

    // Matched by name queries; unset (absent or null) means the object's
    // name, while "" is a name of its own (it matches only "").
    std::optional<std::string> entityName;
    Ref<Transform> pointerAnchor;  // where pointers aim; unset: its own transform

    void SetVisibleForPlayer(bool) override {}
    bool IsVisibleForPlayer() const override { return true; }
    Transform* GetTransform() const override { return &transform(); }
    Transform* GetPointerAnchor() const override;
    std::string GetEntityName() const override;

protected:
    void Start() override;
    void OnDisable() override;

    Ref<ILevelEntitiesManager> levelEntitiesManager;
};

}  // namespace sky
