/*
 * Keeps the list of level entities and searches it. The two nearest-entity queries share Closest
 * and differ only in their filter, while showing and hiding share SetAllVisible. Calls that change
 * the list or set visibility also purge dead handles; the const queries can't, so they skip them.
 */
#include "world/LevelEntitiesManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "world/IEntity.h"

namespace sky {

void LevelEntitiesManager::DropDestroyed() {
    std::erase_if(levelEntities, [](const Ref<IEntity>& e) { return !e; });
}

void LevelEntitiesManager::RegisterLevelEntity(IEntity* entity) {
    if (!entity) return;
    DropDestroyed();
    if (std::find(levelEntities.begin(), levelEntities.end(), entity) != levelEntities.end()) return;
    levelEntities.emplace_back(entity);
}

void LevelEntitiesManager::UnregisterLevelEntity(IEntity* entity) {
    std::erase_if(levelEntities, [entity](const Ref<IEntity>& e) { return !e || e == entity; });
}

void LevelEntitiesManager::SetAllVisible(bool visible) {
    DropDestroyed();
    // SetVisibleForPlayer may register or unregister entities, which would invalidate iterators
    // into levelEntities, so a copy is walked. An entity added meanwhile isn't visited, and one
    // destroyed meanwhile yields null and is skipped.
    const std::vector<Ref<IEntity>> snapshot = levelEntities;
    for (const Ref<IEntity>& e : snapshot)
        if (IEntity* entity = e.Get()) entity->SetVisibleForPlayer(visible);
}

void LevelEntitiesManager::ShowHiddenObjects() { SetAllVisible(true); }

void LevelEntitiesManager::HideHiddenObjects() { SetAllVisible(false); }

// Filters first and measures only what passes. With passing entities at distances 7, 3 and 3 the
// second wins: 3 beats 7, but the later 3 isn't strictly nearer. The result is the winner's
// pointer anchor, which can be a different transform from the one measured. A null start gives an
// empty Ref.
template <class Filter>
Ref<Transform> LevelEntitiesManager::Closest(Transform* from, const Filter& passes) const {
    if (!from) return {};
    const Vector3 origin = from->position();
    IEntity* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<IEntity>& e : levelEntities) {
        IEntity* entity = e.Get();
        if (!entity) continue;
        Transform* at = entity->GetTransform();
        if (!at || !passes(*entity, *at)) continue;
        const float distance = (at->position() - origin).magnitude();
        // Strictly nearer only, so equal distances keep list order.
        if (!best || distance < bestDistance) {
            best = entity;
            bestDistance = distance;
        }
    }
    return best ? Ref<Transform>(best->GetPointerAnchor()) : Ref<Transform>();
}

Ref<Transform> LevelEntitiesManager::GetClosestEntityTransformByName(Transform* from, const std::string& name) const {
    return Closest(from, [&name](const IEntity& entity, const Transform&) {
        return entity.GetEntityName().find(name) != std::string::npos;
    });
}

Ref<Transform> LevelEntitiesManager::GetClosestEntityTransformByType(
    Transform* from, const std::function<bool(const GameObject&)>& carriesType) const {
    // The type test looks at the object owning the transform that distances are measured to.
    return Closest(from, [&carriesType](const IEntity&, const Transform& at) { return carriesType(at.gameObject()); });
}

// The pointers are raw, so use them at once: they don't show when an entity is destroyed later.
std::vector<IEntity*> LevelEntitiesManager::Entities() const {
    std::vector<IEntity*> out;
    for (const Ref<IEntity>& e : levelEntities)
        if (IEntity* entity = e.Get()) out.push_back(entity);
    return out;
}

}  // namespace sky
