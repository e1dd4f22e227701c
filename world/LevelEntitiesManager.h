#pragma once
// The registry of level entities (a bean of "LoadingScene"): the nearest
// listed entity by name or by component type for quest pointers, and the
// reveal and re-hiding of hidden entities for the hero's stealth.
//
// Entities are listed once each, in registration order, by handle: one
// destroyed without unregistering is skipped and dropped. Queries measure
// the straight-line distance to GetTransform() and answer GetPointerAnchor();
// visibility plays no part and ties keep list order.
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/ILevelEntitiesManager.h"

namespace sky {

class LevelEntitiesManager : public MonoBehaviour, public virtual ILevelEntitiesManager {
public:
    static void Describe(TypeBuilder<LevelEntitiesManager>& t) { t.Base<MonoBehaviour>(); }

    void RegisterLevelEntity(IEntity* entity) override;
    void UnregisterLevelEntity(IEntity* entity) override;
    // Both walk the entities listed when the walk begins: one that registers
    // or unregisters meanwhile neither stops the walk nor is visited twice.
    void ShowHiddenObjects() override;
    void HideHiddenObjects() override;
    // Ordinal, case-sensitive substring; "" matches every entity.
    Ref<Transform> GetClosestEntityTransformByName(Transform* from, const std::string& name) const override;
    Ref<Transform> GetClosestEntityTransformByType(
        Transform* from, const std::function<bool(const GameObject&)>& carriesType) const override;
    using ILevelEntitiesManager::GetClosestEntityTransformByType;

    // The live entities, in list order.
    std::vector<IEntity*> Entities() const;

private:
    void SetAllVisible(bool visible);
    void DropDestroyed();
    template <class Filter>
    Ref<Transform> Closest(Transform* from, const Filter& passes) const;

    std::vector<Ref<IEntity>> levelEntities;
};

}  // namespace sky
