/*
 * Defines World's typed component searches on top of ForEachGameObject, plus free forms that run
 * them on the current world. Matching is by dynamic_cast, so T may be a base class, and components
 * pending destruction are passed over.
 */
#pragma once
// Object queries of World (templates that need the full GameObject).
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sky {

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachGameObject([&](GameObject& go) {
        // The callback cannot end the walk, so after the first match the remaining objects are
        // still visited and return here.
        if (found) return;
        for (const auto& c : go.components())
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->isDestroyPending()) {
                found = p;
                return;
            }
    }, includeInactive);
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachGameObject([&](GameObject& go) {
        for (const auto& c : go.components())
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->isDestroyPending()) out.push_back(p);
    }, includeInactive);
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) { return World::CurrentOrDie().FindObjectOfType<T>(includeInactive); }
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) { return World::CurrentOrDie().FindObjectsOfType<T>(includeInactive); }

}  // namespace sky
