/*
 * Runs a pipe's break as two countdowns started by TryHitBot and run down in Update, one for the
 * repeat blasts and one for the return to the pool. The first blast hits the list passed in, later
 * ones whichever bots botsNearBy holds at that moment. ResetProps restores the look and the blast
 * count for the next use.
 */
#include "world/GasPipeProps.h"

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/PoolSystem.h"
#include "world/PropsRespawner.h"

namespace sky {

void GasPipeProps::Describe(TypeBuilder<GasPipeProps>& t) {
    t.Base<BaseDestructibleProps>();
    t.Field("explosionHolder", &GasPipeProps::explosionHolder);
    t.Field("intactState", &GasPipeProps::intactState);
    t.Field("destroyedState", &GasPipeProps::destroyedState);
}

void GasPipeProps::ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) {
    BaseDestructibleProps::ResetProps(respawner, preset);
    if (GameObject* intact = intactState.Get()) intact->SetActive(true);
    if (GameObject* broken = destroyedState.Get()) broken->SetActive(false);
    if (GameObject* blast = explosionHolder.Get()) blast->SetActive(false);
    numberOfExplosions = NumberOfExplosions;
}

void GasPipeProps::TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) {
    if (GameObject* blast = explosionHolder.Get()) blast->SetActive(true);
    if (GameObject* intact = intactState.Get()) intact->SetActive(false);
    if (GameObject* broken = destroyedState.Get()) broken->SetActive(true);
    ClearAllDebuffs();
    if (PropsRespawner* respawner = propsRespawner.Get()) respawner->OnPropsDestroyed(this);
    for (const Ref<PatrollingBot>& b : bots)
        if (PatrollingBot* bot = b.Get()) bot->GetDamage(BlastDamage, MagicSchool::None, false);
    // A timer runs only while above zero; at or below it, as with the initial -1, Update skips it.
    lifeTimer = Lifetime;
    oneExplosionTimer = ExplosionTime;
}

void GasPipeProps::Update() {
    BaseDestructibleProps::Update();
    const float dt = Time::deltaTime();
    if (lifeTimer > 0) {
        lifeTimer -= dt;
        if (lifeTimer <= 0) PoolSystem::ReturnToPool(this);
    }
    if (oneExplosionTimer > 0) {
        oneExplosionTimer -= dt;
        if (oneExplosionTimer <= 0 && numberOfExplosions > 0) {
            for (const Ref<PatrollingBot>& b : botsNearBy)
                if (PatrollingBot* bot = b.Get()) bot->GetDamage(BlastDamage, MagicSchool::None, false);
            // Rearmed even after the last blast: with repeats at about 1, 2 and 3 s, the timer
            // runs out once more near 4 s, finds no blasts left and stays idle.
            oneExplosionTimer = ExplosionTime;
            --numberOfExplosions;
        }
    }
}

}  // namespace sky
