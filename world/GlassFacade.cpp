/*
 * Swaps a facade between its whole and its shattered state and times its way back to the pool.
 * ResetProps sets the whole state, TryHitBot flips the same four parts to the shattered one and
 * starts lifeTimer, and Update runs that timer down. Each part is fetched through its Ref and
 * tested, so one that is unset doesn't stop the others from switching.
 */
#include "world/GlassFacade.h"

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "framework/PoolSystem.h"
#include "world/PropsRespawner.h"

namespace sky {

void GlassFacade::Describe(TypeBuilder<GlassFacade>& t) {
    t.Base<BaseDestructibleProps>();
    t.Field("intactGlass", &GlassFacade::intactGlass);
    t.Field("destroyGlass", &GlassFacade::destroyGlass);
    t.Field("brakingGlassEffect", &GlassFacade::brakingGlassEffect);
    t.Field("colldier", &GlassFacade::colldier);
}

void GlassFacade::ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) {
    BaseDestructibleProps::ResetProps(respawner, preset);
    if (GameObject* intact = intactGlass.Get()) intact->SetActive(true);
    if (GameObject* shards = destroyGlass.Get()) shards->SetActive(false);
    if (ParticleSystem* effect = brakingGlassEffect.Get()) effect->Stop();
    if (Collider* own = colldier.Get()) own->SetEnabled(true);
}

void GlassFacade::TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) {
    if (GameObject* intact = intactGlass.Get()) intact->SetActive(false);
    if (GameObject* shards = destroyGlass.Get()) shards->SetActive(true);
    if (ParticleSystem* effect = brakingGlassEffect.Get()) effect->Play();
    if (Collider* own = colldier.Get()) own->SetEnabled(false);
    ClearAllDebuffs();
    if (PropsRespawner* respawner = propsRespawner.Get()) respawner->OnPropsDestroyed(this);
    for (const Ref<PatrollingBot>& b : bots)
        if (PatrollingBot* bot = b.Get()) bot->GetDamage(ShardsDamage, MagicSchool::None, false);
    lifeTimer = Lifetime;
}

void GlassFacade::Update() {
    BaseDestructibleProps::Update();
    // The timer sits at -1 before a first break and at or below zero once it has run out, so both
    // cases stop here. Only the frame that takes it from above zero to zero or less reaches
    // ReturnToPool, once per break.
    if (lifeTimer <= 0) return;
    lifeTimer -= Time::deltaTime();
    if (lifeTimer > 0) return;
    if (ParticleSystem* effect = brakingGlassEffect.Get()) effect->Stop();
    PoolSystem::ReturnToPool(this);
}

}  // namespace sky
