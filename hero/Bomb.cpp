/*
 * Runs a countdown from enabling to one blast. OnEnable refills the timer, Update drains it and
 * redraws the bar, and Explode spawns the effect, pushes the bots and destroys the object. Without
 * an enemies manager the effect still shows but no bot is pushed.
 */
#include "hero/Bomb.h"

#include "bots/IEnemiesManager.h"
#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"

namespace sky {

void Bomb::Describe(TypeBuilder<Bomb>& t) {
    t.Base<MonoBehaviour>();
    t.Field("damageMin", &Bomb::damageMin).NonNegative();
    t.Field("damageMax", &Bomb::damageMax).NonNegative();
    t.Field("explosionRadius", &Bomb::explosionRadius).NonNegative();
    t.Field("explosionForce", &Bomb::explosionForce).NonNegative();
    // The bar shows the time left over the lifetime.
    t.Field("lifetime", &Bomb::lifetime).Positive();
    t.Field("explodeEffect", &Bomb::explodeEffect);
    t.Field("timerBar", &Bomb::timerBar);
    t.Inject("enemiesManager", &Bomb::enemiesManager);
    t.Inject("soundManager", &Bomb::soundManager);
}

float Bomb::Damage() const { return Random::Range(damageMin, damageMax); }

// Before the registry has started this only queues the bomb, and its services stay empty until the
// start-up pass.
void Bomb::Start() { SystemsManager::InjectSystemsTo(this); }

// Each enabling starts a full countdown; time left from an earlier one is not kept.
void Bomb::OnEnable() { timeToExplode = lifetime; }

void Bomb::Update() {
    // A timer at or below zero counts as not running.
    if (timeToExplode <= 0) return;
    timeToExplode -= Time::deltaTime();
    // With a lifetime of 3 and 0.75 s left the bar shows 0.25; the test avoids dividing by a zero
    // lifetime.
    if (Image* bar = timerBar.Get()) bar->SetFillAmount(lifetime > 0 ? timeToExplode / lifetime : 0.0f);
    if (timeToExplode <= 0) Explode();
}

void Bomb::Explode() {
    const Vector3 position = transform().position();
    if (const ParticlePooledObject* effect = explodeEffect.Get())
        PoolSystem::GetInstanceAtPosition(explodeEffect, position, effect->transform().rotation());
    // Each reference is resolved just before its push, so a bot that is gone by then is skipped.
    if (const IEnemiesManager* enemies = enemiesManager.Get())
        for (const Ref<PatrollingBot>& bot : enemies->GetAliveEnemiesInRadius(position, explosionRadius))
            if (PatrollingBot* b = bot.Get()) b->Push(explosionForce, position, explosionRadius, Damage(), 3.0f, nullptr);
    timeToExplode = lifetime;
    Destroy(&gameObject());
}

}  // namespace sky
