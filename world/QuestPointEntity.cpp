/*
 * Ties the object's enabled state to its place in the level entities manager, which arrives by
 * injection. Awake asks for the manager, and OnEnable and OnDisable then add and remove this
 * entity.
 */
#include "world/QuestPointEntity.h"

#include "engine/core/GameObject.h"
#include "framework/SystemsManager.h"
#include "world/ILevelEntitiesManager.h"

namespace sky {

void QuestPointEntity::Describe(TypeBuilder<QuestPointEntity>& t) {
    t.Base<MonoBehaviour>();
    t.Inject("levelEntitiesManager", &QuestPointEntity::levelEntitiesManager);
}

bool QuestPointEntity::IsVisibleForPlayer() const { return gameObject().activeSelf(); }

std::string QuestPointEntity::GetEntityName() const { return gameObject().name(); }

void QuestPointEntity::Awake() { SystemsManager::InjectSystemsTo(this); }

void QuestPointEntity::OnEnable() {
    // The field can still be empty if the systems were not ready during Awake, so it is asked for
    // again; without a manager this enabling registers nothing.
    if (!levelEntitiesManager && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (levelEntitiesManager) levelEntitiesManager->RegisterLevelEntity(this);
}

void QuestPointEntity::OnDisable() {
    if (levelEntitiesManager) levelEntitiesManager->UnregisterLevelEntity(this);
}

}  // namespace sky
