#pragma once
// A level entity whose only job is to be found by the quest pointers (a
// place to reach, a point to hook onto). It counts exactly while its object
// is active: it registers when enabled and unregisters when disabled. Always
// visible; it and its pointer anchor are its own transform; its name is its
// object's.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/IEntity.h"

namespace sky {

class ILevelEntitiesManager;

class QuestPointEntity : public MonoBehaviour, public IEntity {
public:
    static void Describe(TypeBuilder<QuestPointEntity>& t);

    void SetVisibleForPlayer(bool) override {}
    bool IsVisibleForPlayer() const override;
    Transform* GetTransform() const override { return &transform(); }
    Transform* GetPointerAnchor() const override { return &transform(); }
    std::string GetEntityName() const override;

protected:
    // Asks the registry for its field.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<ILevelEntitiesManager> levelEntitiesManager;
};

}  // namespace sky
