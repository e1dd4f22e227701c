#pragma once
// The registry of level entities: finds the nearest entity by name or by a
// component type for quest pointers, and shows or hides the hidden ones for
// the hero's stealth. Operations in slot order; the typed query is a
// template over the virtual one.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/IBean.h"

namespace sky {

class IEntity;
class Transform;

class ILevelEntitiesManager : public virtual IBean {
public:
    // Identity decides: an entity is listed at most once.
    virtual void RegisterLevelEntity(IEntity* entity) = 0;
    virtual void UnregisterLevelEntity(IEntity* entity) = 0;
    virtual void ShowHiddenObjects() = 0;
    virtual void HideHiddenObjects() = 0;
    // The pointer anchor of the nearest listed entity whose name contains
    // `name` (ordinal, case-sensitive); empty when none matches.
    virtual Ref<Transform> GetClosestEntityTransformByName(Transform* from, const std::string& name) const = 0;
    // The pointer anchor of the nearest listed entity whose object passes
    // `carriesType`; empty when none does.
    virtual Ref<Transform> GetClosestEntityTransformByType(
        Transform* from, const std::function<bool(const GameObject&)>& carriesType) const = 0;

    // Entities whose object carries a component of type T (or derived).
    template <class T>
    Ref<Transform> GetClosestEntityTransformByType(Transform* from) const {
        return GetClosestEntityTransformByType(
            from, [](const GameObject& go) { return go.GetComponent<T>() != nullptr; });
    }
};

}  // namespace sky
