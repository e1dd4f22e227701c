#pragma once
// A gas pipe: broken, it turns to its damaged look, tells its respawner at
// once and blasts every bot around it for 100, then three more times at 1 s
// intervals; it goes back to the pool Lifetime seconds after breaking.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

class GasPipeProps : public BaseDestructibleProps {
public:
    static void Describe(TypeBuilder<GasPipeProps>& t);

    static constexpr float Lifetime = 5.0f;       // s after breaking
    static constexpr float ExplosionTime = 1.0f;  // s between blasts
    static constexpr int NumberOfExplosions = 3;  // blasts after the first
    static constexpr float BlastDamage = 100.0f;

    Ref<GameObject> explosionHolder;
    Ref<GameObject> intactState;
    Ref<GameObject> destroyedState;

    void ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) override;
    void TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) override;
    int ExplosionsLeft() const { return numberOfExplosions; }

protected:
    // The base step first (debuffs, regeneration, text throttle), then the timers.
    void Update() override;

    float lifeTimer = -1.0f;
    int numberOfExplosions = NumberOfExplosions;
    float oneExplosionTimer = -1.0f;
};

}  // namespace sky
