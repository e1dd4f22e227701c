#pragma once
// A level-entity registry for tests: keeps the entities registered with it
// and records the calls. A name query answers the anchor set for that name
// (`anchorsByName`, the exact query text); a type query answers the pointer
// anchor of the first registered entity whose object passes the test.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "tests/support/CallLog.h"
#include "world/IEntity.h"
#include "world/ILevelEntitiesManager.h"

namespace sky::test {

class FakeLevelEntitiesManager : public MonoBehaviour, public virtual ILevelEntitiesManager {
public:
    static void Describe(TypeBuilder<FakeLevelEntitiesManager>& t) { t.Base<MonoBehaviour>(); }

    mutable CallLog log;
    std::vector<IEntity*> entities;  // for tests that keep the entities alive
    std::map<std::string, Ref<Transform>> anchorsByName;

    void RegisterLevelEntity(IEntity* entity) override {
        log.Add("RegisterLevelEntity", entity);
        if (std::find(entities.begin(), entities.end(), entity) == entities.end()) entities.push_back(entity);
    }
    void UnregisterLevelEntity(IEntity* entity) override {
        log.Add("UnregisterLevelEntity", entity);
        std::erase(entities, entity);
    }
    void ShowHiddenObjects() override { log.Add("ShowHiddenObjects"); }
    void HideHiddenObjects() override { log.Add("HideHiddenObjects"); }
    Ref<Transform> GetClosestEntityTransformByName(Transform*, const std::string& name) const override {
        log.Add("GetClosestEntityTransformByName", name);
        const auto it = anchorsByName.find(name);
        return it == anchorsByName.end() ? Ref<Transform>() : it->second;
    }
    Ref<Transform> GetClosestEntityTransformByType(
        Transform*, const std::function<bool(const GameObject&)>& carriesType) const override {
        log.Add("GetClosestEntityTransformByType");
        for (IEntity* e : entities)
            if (Transform* t = e->GetTransform(); t && carriesType(t->gameObject()))
                return Ref<Transform>(e->GetPointerAnchor());
        return {};
    }
    using ILevelEntitiesManager::GetClosestEntityTransformByType;
};

}  // namespace sky::test
