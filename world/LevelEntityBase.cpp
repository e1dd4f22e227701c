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

Transform* LevelEntityBase::GetTransform() const { return &transform(); }

Transform* LevelEntityBase::GetPointerAnchor() const {
    Transform* anchor = pointerAnchor.Get();
    return anchor ? anchor : &transform();
}

std::string LevelEntityBase::GetEntityName() const { return entityName.empty() ? gameObject().name() : entityName; }

void LevelEntityBase::Start() {
    SystemsManager::InjectSystemsTo(this);
    started = true;
    if (levelEntitiesManager) levelEntitiesManager->RegisterLevelEntity(this);
}

void LevelEntityBase::OnEnable() {
    // Switched on again after its start: found by the pointers again.
    if (started && levelEntitiesManager) levelEntitiesManager->RegisterLevelEntity(this);
}

void LevelEntityBase::OnDisable() {
    if (levelEntitiesManager) levelEntitiesManager->UnregisterLevelEntity(this);
}

}  // namespace sky
