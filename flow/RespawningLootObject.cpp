/*
 * Adds a return trip to the common pickup: it remembers where it stood at its start, is collected
 * through an explicit interaction, and asks the drop manager to bring it back once its resource is
 * given. The collection steps themselves stay in LootObject, which is handed this class's
 * collider.
 */
#include "flow/RespawningLootObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "flow/IDropManager.h"

namespace sky {

void RespawningLootObject::Describe(TypeBuilder<RespawningLootObject>& t) {
    t.Base<LootObject>();
    t.Field("respawnTime", &RespawningLootObject::respawnTime).NonNegative();
    t.Field("emergeEffect", &RespawningLootObject::emergeEffect);
    t.Field("collider", &RespawningLootObject::collider);
    t.Field("visualVariations", &RespawningLootObject::visualVariations);
}

void RespawningLootObject::Start() {
    LootObject::Start();
    spawnPos = transform().position();
    if (visualVariations.empty()) return;
    // All looks go off first, so at most one shows whatever the scene had switched on.
    for (const Ref<GameObject>& look : visualVariations)
        if (GameObject* go = look.Get()) go->SetActive(false);
    // The pick is used as an index unchecked, so the upper bound must be exclusive: three looks
    // give 0, 1 or 2.
    const int pick = Random::Range(0, static_cast<int>(visualVariations.size()));
    if (GameObject* go = visualVariations[static_cast<std::size_t>(pick)].Get()) go->SetActive(true);
}

std::shared_ptr<Sprite> RespawningLootObject::GetInteractIcon() const {
    return dropManager ? dropManager->GetLootInteractIcon() : nullptr;
}

void RespawningLootObject::Interact() { InteractThrough(collider.Get()); }

void RespawningLootObject::ReturnToPool() { ReturnAndRearm(collider.Get()); }

void RespawningLootObject::OnFlightRefused() {
    LootObject::OnFlightRefused();
    if (Collider* c = collider.Get()) c->SetEnabled(true);
}

void RespawningLootObject::GiveResource() {
    LootObject::GiveResource();
    // Passes the spot saved in Start, not the current position, which may have changed since.
    if (dropManager) dropManager->RespawnMeLater(this, spawnPos);
}

void RespawningLootObject::PlayEmergeEffect() {
    if (ParticleSystem* effect = emergeEffect.Get()) effect->Play();
}

}  // namespace sky
