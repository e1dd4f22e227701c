#pragma once
// An interactable pickup that comes back where it first stood, after
// `respawnTime` seconds of game time, with the look it drew at its first
// start (one of `visualVariations`; none: its own look).
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "flow/IInteractable.h"
#include "flow/LootObject.h"

namespace sky {

class Collider;
class GameObject;
class ParticleSystem;

class RespawningLootObject : public LootObject, public IInteractable {
public:
    static void Describe(TypeBuilder<RespawningLootObject>& t);

    float respawnTime = 0.0f;  // s of game time
    Ref<ParticleSystem> emergeEffect;
    Ref<Collider> collider;
    std::vector<Ref<GameObject>> visualVariations;

    float RespawnTime() const { return respawnTime; }
    const Vector3& SpawnPos() const { return spawnPos; }

    std::shared_ptr<Sprite> GetInteractIcon() const override;
    void Interact() override;
    void ReturnToPool() override;
    // Base, then queued to come back.
    void GiveResource() override;
    void PlayEmergeEffect();

protected:
    // Base, then the spot and the look.
    void Start() override;
    void OnTriggerEnter(Collider&) override {}
    void OnTriggerStay(Collider&) override {}
    void OnFlightRefused() override;

    Vector3 spawnPos;
};

}  // namespace sky
