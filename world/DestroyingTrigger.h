#pragma once
// A kill volume (under the map, in pits): the hero entering it respawns with
// a level reload, a bot dies, and a loose moving body that is no ragdoll
// part is destroyed. Resting bodies and ragdoll limbs are left alone.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Collider;

class DestroyingTrigger : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<DestroyingTrigger>& t) { t.Base<MonoBehaviour>(); }

    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* EnemyTag = "Enemy";

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sky
