#pragma once
// The plain level entity: a named object that quest pointers find through
// the level-entity registry. It registers before its first frame (and again
// when switched on later) and unregisters when switched off. Always visible;
// its name is `entityName`, or its object's name when that is empty; its
// pointer anchor is `pointerAnchor`, or its own transform.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/IEntity.h"

namespace sky {

class ILevelEntitiesManager;

class LevelEntityBase : public MonoBehaviour, public IEntity {
public:
    static void Describe(TypeBuilder<LevelEntityBase>& t);

    std::string entityName;
    Ref<Transform> pointerAnchor;

    void SetVisibleForPlayer(bool) override {}
    bool IsVisibleForPlayer() const override { return true; }
    Transform* GetTransform() const override;
    Transform* GetPointerAnchor() const override;
    std::string GetEntityName() const override;

protected:
    // Services, then registration.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<ILevelEntitiesManager> levelEntitiesManager;

private:
    bool started = false;
};

}  // namespace sky
