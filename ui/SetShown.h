#pragma once
// Shows or hides a canvas object, or the object a component sits on; an
// empty reference is skipped.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sky {

inline void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

template <class C>
void SetShown(const Ref<C>& component, bool shown) {
    if (C* c = component.Get()) c->gameObject().SetActive(shown);
}

}  // namespace sky
