#pragma once
// A fire hydrant: broken, it sprays water, plays its timeline and lays a
// puddle that knocks bots down; a Frost debuff freezes it (its water turns
// to ice), and a frozen puddle freezes the bots around the hydrant. Lives
// activeLiveDuration seconds after breaking, then back to the pool.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Material.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

class Collider;
class PlayableDirector;

class HydrantProps : public BaseDestructibleProps {
public:
    static void Describe(TypeBuilder<HydrantProps>& t);

    Ref<GameObject> waterSpray;
    Ref<PlayableDirector> hydrantDirector;
    Ref<GameObject> puddle;  // carries the HydrantPuddle trigger
    Ref<GameObject> hydrantVisual;
    float activeLiveDuration = 12.0f;  // s after breaking
    Ref<Collider> collider;
    std::shared_ptr<Material> frozenMaterial;
    std::vector<Ref<MeshRenderer>> waterRenderers;

    bool Frozen() const { return frozen; }
    float Timer() const { return timer; }

    void ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) override;
    // The base debuff; a Frost one freezes the hydrant.
    void ApplyDebuff(DebuffInfo* debuff) override;
    void TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) override;

protected:
    void Update() override;

    float timer = 0.0f;
    bool frozen = false;
};

}  // namespace sky
