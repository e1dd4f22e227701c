#pragma once
// Delivery of events to the handlers on objects: Execute calls every active
// and enabled handler component of one object; ExecuteHierarchy bubbles to
// the first object (the target or a parent) that has a handler.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sky {

class ExecuteEvents {
public:
    template <class H>
    static bool CanHandle(const GameObject& go) {
        for (const auto& c : go.components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->isDestroyPending()) return true;
        return false;
    }

    // Calls fn on each handler of `target`; true when there was one.
    template <class H, class D>
    static bool Execute(GameObject* target, D& data, void (H::*fn)(D&)) {
        if (!target || !target->activeInHierarchy()) return false;
        std::vector<Ref<Component>> handlers;
        for (const auto& c : target->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->isDestroyPending())
                handlers.emplace_back(c.get());
        for (auto& r : handlers) {
            Component* c = r.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            (dynamic_cast<H*>(c)->*fn)(data);
        }
        return !handlers.empty();
    }

    // First object from `root` up its parents that handles H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* root) {
        for (GameObject* g = root; g; g = g->parent())
            if (CanHandle<H>(*g)) return g;
        return nullptr;
    }

    template <class H, class D>
    static GameObject* ExecuteHierarchy(GameObject* root, D& data, void (H::*fn)(D&)) {
        GameObject* handler = GetEventHandler<H>(root);
        if (handler) Execute(handler, data, fn);
        return handler;
    }
};

}  // namespace sky
