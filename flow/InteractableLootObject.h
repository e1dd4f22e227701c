#pragma once
// A pickup collected through the interact control instead of by touch:
// Interact() starts the flight to the hero; going back to the pool re-arms it.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/IInteractable.h"
#include "flow/LootObject.h"

namespace sky {

class Collider;

class InteractableLootObject : public LootObject, public IInteractable {
public:
    static void Describe(TypeBuilder<InteractableLootObject>& t);

    Ref<Collider> collider;  // its trigger, off while it flies

    std::shared_ptr<Sprite> GetInteractIcon() const override;
    void Interact() override;
    void ReturnToPool() override;

protected:
    void OnTriggerEnter(Collider&) override {}
    void OnTriggerStay(Collider&) override {}
    void OnFlightRefused() override;
};

}  // namespace sky
