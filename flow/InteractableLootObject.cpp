/*
 * Loot taken through the interact control: it passes its own collider to the base class's steps
 * for interaction and for return to the pool.
 */
#include "flow/InteractableLootObject.h"

#include "engine/physics/Collider.h"
#include "flow/IDropManager.h"

namespace sky {

void InteractableLootObject::Describe(TypeBuilder<InteractableLootObject>& t) {
    t.Base<LootObject>();
    t.Field("collider", &InteractableLootObject::collider);
}

// Without a drop manager the icon is null, so callers must accept that.
std::shared_ptr<Sprite> InteractableLootObject::GetInteractIcon() const {
    return dropManager ? dropManager->GetLootInteractIcon() : nullptr;
}

void InteractableLootObject::Interact() { InteractThrough(collider.Get()); }

void InteractableLootObject::ReturnToPool() { ReturnAndRearm(collider.Get()); }

// The collider is enabled after the base's handling, so it ends up on whatever the base did with
// it.
void InteractableLootObject::OnFlightRefused() {
    LootObject::OnFlightRefused();
    if (Collider* c = collider.Get()) c->SetEnabled(true);
}

}  // namespace sky
