#pragma once
// A level-entity registry for tests: keeps the entities registered with it
// and records the show and hide calls; queries answer nothing.
#include <algorithm>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "tests/support/CallLog.h"
#include "world/IEntity.h"
#include "world/ILevelEntitiesManager.h"

namespace sky::test {

class FakeLevelEntitiesManager : public MonoBehaviour, public virtual ILevelEntitiesManager {
public:
    static void Describe(TypeBuilder<FakeLevelEntitiesManager>& t) { t.Base<MonoBehaviour>(); }

    CallLog log;
    std::vector<IEntity*> entities;  // for tests that keep the entities alive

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
        const_cast<CallLog&>(log).Add("GetClosestEntityTransformByName", name);
        return {};
    }
    Ref<Transform> GetClosestEntityTransformByType(Transform*,
                                                   const std::function<bool(const GameObject&)>&) const override {
        const_cast<CallLog&>(log).Add("GetClosestEntityTransformByType");
        return {};
    }
    using ILevelEntitiesManager::GetClosestEntityTransformByType;
};

}  // namespace sky::test
