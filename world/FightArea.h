/*
 * Hands out the bounds of an assigned collider, read anew on each call and not stored.
 */
#pragma once
// Marks a fight volume: its collider's world bounds.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"

namespace sky {

class FightArea : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<FightArea>& t) {
        t.Base<MonoBehaviour>();
        t.Field("_collider", &FightArea::_collider);
    }

    Ref<Collider> _collider;

    Bounds GetBounds() const {
        const Collider* c = _collider.Get();
        // Without a collider the caller gets a default-constructed Bounds, not an error, and can't
        // tell the two cases apart by the call alone.
        return c ? c->bounds() : Bounds();
    }
};

}  // namespace sky
