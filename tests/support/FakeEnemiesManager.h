/*
 * Stands in for the enemies service with plain lists, so a test decides what each search finds and
 * then reads back what was called. Registering and unregistering edit the lists, while commands
 * such as scaling power or disabling enemies leave only a log entry. The switch search reads the
 * registered switches, but the searches for living bots and lightning targets read separate fields
 * that the test fills itself. Registering a bot therefore does not make those searches find it.
 */
#pragma once
// An enemies service for tests: records its calls and keeps the bots, the
// magic switches and the hittables registered with it. The nearest-switch
// search answers the registered switch of the school nearest to the owner,
// strictly within the distance (no arc or sight test); the other searches
// answer nothing.
#include <algorithm>
#include <vector>

#include "bots/IEnemiesManager.h"
#include "bots/PatrollingBot.h"
#include "hero/IHittable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "world/DamageActivator.h"
#include "tests/support/CallLog.h"

namespace sky::test {

class FakeEnemiesManager : public MonoBehaviour, public virtual IEnemiesManager {
public:
    static void Describe(TypeBuilder<FakeEnemiesManager>& t) { t.Base<MonoBehaviour>(); }

    CallLog log;
    std::vector<Ref<PatrollingBot>> enemies;
    std::vector<Ref<IHittable>> hittables;  // registered, each once
    std::vector<Ref<DamageActivator>> damageActivators;  // registered, each once
    // Set by the test; neither CountEnemiesOnLevel nor registering a bot changes it.
    int levelEnemiesCount = 0;
    std::vector<Ref<PatrollingBot>> aliveEnemies;
    Ref<PatrollingBot> nearestAliveEnemy;
    std::vector<Ref<IHittable>> lightningTargets;

    void ResetState() override { log.Add("ResetState"); }
    void CountEnemiesOnLevel() override { log.Add("CountEnemiesOnLevel"); }
    int GetLevelEnemiesCount() const override { return levelEnemiesCount; }
    void RegisterEnemy(PatrollingBot* bot) override {
        // Logged before the duplicate check, so registering one bot twice gives two log entries
        // but one list entry.
        log.Add("RegisterEnemy", bot);
        if (std::find(enemies.begin(), enemies.end(), bot) == enemies.end()) enemies.emplace_back(bot);
    }
    void UnregisterEnemy(PatrollingBot* bot, bool isDead) override {
        log.Add("UnregisterEnemy", bot, isDead);
        std::erase_if(enemies, [bot](const Ref<PatrollingBot>& r) { return r == bot; });
    }
    void RegisterDamageActivator(DamageActivator* a) override {
        log.Add("RegisterDamageActivator", a);
        if (std::find(damageActivators.begin(), damageActivators.end(), a) == damageActivators.end())
            damageActivators.emplace_back(a);
        // A switch is a hittable too, so one call fills both lists and logs two entries, the
        // switch first.
        RegisterHittable(a);
    }
    void UnregisterDamageActivator(DamageActivator* a) override {
        log.Add("UnregisterDamageActivator", a);
        // Also drops entries whose reference is empty, not just the one asked for.
        std::erase_if(damageActivators, [a](const Ref<DamageActivator>& r) { return !r || r == a; });
    }
    void RegisterHittable(IHittable* h) override {
        log.Add("RegisterHittable", h);
        if (std::find(hittables.begin(), hittables.end(), h) == hittables.end()) hittables.emplace_back(h);
    }
    void UnregisterHittable(IHittable* h) override {
        log.Add("UnregisterHittable", h);
        std::erase_if(hittables, [h](const Ref<IHittable>& r) { return r == h; });
    }
    void ScaleHittablesPower(float power) override { log.Add("ScaleHittablesPower", power); }
    void DisableEnemies() override { log.Add("DisableEnemies"); }
    bool IsEnemyVisible(IHittable*, IHittable*, float) const override { return false; }
    Ref<PatrollingBot> GetNearestAliveEnemy(const Vector3&) const override { return {}; }
    std::vector<Ref<PatrollingBot>> GetAliveEnemiesInRadius(const Vector3& from, float radius) const override {
        std::vector<Ref<PatrollingBot>> out;
        // Keeps the order of aliveEnemies, without sorting by distance. The limit is strict: with
        // radius 5, a bot at 4.9 is returned and one at exactly 5 is not.
        for (const Ref<PatrollingBot>& bot : aliveEnemies)
            if (bot && !bot->IsDead() && Vector3::Distance(bot->transform().position(), from) < radius)
                out.push_back(bot);
        return out;
    }
    Ref<PatrollingBot> GetNearestAliveEnemy(IHittable*, const Vector3&, Transform*, float, float) const override {
        return nearestAliveEnemy;
    }
    Ref<DamageActivator> GetNearestDamageActivator(IHittable* owner, MagicSchool school, float,
                                                   float maxDistance) const override {
        const Transform* from = owner ? owner->GetTransform() : nullptr;
        if (!from) return {};
        Ref<DamageActivator> best;
        // Starting from the limit lets one comparison check both range and nearness. With
        // maxDistance 10 and switches at 10, 7, 7 and 4, the first is refused, the first 7 is
        // taken, the second 7 loses the tie, and 4 wins.
        float bestDistance = maxDistance;
        for (const Ref<DamageActivator>& a : damageActivators) {
            // The empty check must come first, because the other two tests dereference the entry.
            if (!a || a->NeededMagicSchool() != school || !a->gameObject().activeInHierarchy()) continue;
            const float d = (a->transform().position() - from->position()).magnitude();
            if (d < bestDistance) {
                best = a;
                bestDistance = d;
            }
        }
        return best;
    }
    Ref<IHittable> GetNearestHittable(IHittable*, MagicSchool, float, float) const override { return {}; }
    void DestroySpawnedEnemies() override { log.Add("DestroySpawnedEnemies"); }
    Ref<IHittable> GetNearestToMuzzleLightingTarget(IHittable*, float distance,
                                                    const std::vector<Ref<IHittable>>& chain,
                                                    Transform*) const override {
        // Recorded even when no target is found, so a test can check the range of each jump.
        lightningSearchDistances.push_back(distance);
        // List order decides, not distance: the first target not yet in the chain is returned.
        // With targets A, B, C and a chain holding A, the answer is B.
        for (const Ref<IHittable>& h : lightningTargets)
            if (h && std::find(chain.begin(), chain.end(), h) == chain.end()) return h;
        return {};
    }
    // Mutable because the search that appends to it is const.
    mutable std::vector<float> lightningSearchDistances;
};

}  // namespace sky::test
