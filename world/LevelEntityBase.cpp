/*
 * Ties an object to the entity registry: Start lists it and OnDisable takes it off. Queries get
 * the configured name and anchor, or the object's own name and transform where those are unset.
 * With no registry injected, both steps do nothing.
 */
#include "world/LevelEntityBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/SystemsManager.h"
#include "world/ILevelEntitiesManager.h"

namespace sky {

void LevelEntityBase::Describe(TypeBuilder<LevelEntityBase>& t) {
    t.Base<MonoBehaviour>();
    t.Field("entityName", &LevelEntityBase::entityName);
    t.Field("pointerAnchor", &LevelEntityBase::pointerAnchor);
    t.Inject("levelEntitiesManager", &LevelEntityBase::levelEntitiesManager);
}

Transform* LevelEntityBase::GetPointerAnchor() const {
    Transform* anchor = pointerAnchor.Get();
    return anchor ? anchor : &transform();
}

std::string LevelEntityBase::GetEntityName() const { return entityName ? *entityName : gameObject().name(); }

void LevelEntityBase::Start() {
    // Injection has to come first, since registering goes through the field it fills.
    SystemsManager::InjectSystemsTo(this);
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->RegisterLevelEntity(this);
}

void LevelEntityBase::OnDisable() {
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->UnregisterLevelEntity(this);
}

}  // namespace sky
