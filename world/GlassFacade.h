#pragma once
// A glass facade: broken, it shatters (effect, collider off), tells its
// respawner at once and hits every bot around it for 100; it goes back to
// the pool Lifetime seconds after breaking.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

class Collider;
class ParticleSystem;

class GlassFacade : public BaseDestructibleProps {
public:
    static void Describe(TypeBuilder<GlassFacade>& t);

    static constexpr float Lifetime = 5.0f;  // s after breaking
    static constexpr float ShardsDamage = 100.0f;

    Ref<GameObject> intactGlass;
    Ref<GameObject> destroyGlass;
    Ref<ParticleSystem> brakingGlassEffect;
    Ref<Collider> colldier;

    void ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) override;
    void TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) override;

protected:
    // The base step first (debuffs, regeneration, text throttle), then the life.
    void Update() override;

    float lifeTimer = -1.0f;
};

}  // namespace sky
