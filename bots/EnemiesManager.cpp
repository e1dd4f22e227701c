/*
 * Holds the registries of bots, damage activators and hittables, and answers target searches over
 * them. activeEnemies and enemiesIndex change together, so the list and the grid describe the same
 * bots, and hittableIds mirrors hittables to detect duplicates. The searches for a single target
 * make one pass and keep the best candidate so far; where walls matter, the ray comes last, after
 * the cheaper tests. Awake has to run before those searches, because it sets the layer mask their
 * rays use.
 */
#include "bots/EnemiesManager.h"

#include <algorithm>
#include <span>

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/IGameController.h"
#include "framework/DrovikUtils.h"
#include "framework/PoolSystem.h"
#include "hero/IHittable.h"
#include "hero/PlayerController.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"
#include "world/DamageActivator.h"

namespace sky {

namespace {

// Crosses from the interface to the engine object to get its id. Null, or a hittable that is not
// an Object, gives -1, which the registries refuse.
InstanceId IdOf(const IHittable* h) {
    const Object* o = dynamic_cast<const Object*>(h);
    return o ? o->GetInstanceID() : -1;
}

// A null transform counts as inactive, so callers may use the transform after this test without
// another check.
bool ActiveInScene(const Transform* t) { return t && t->gameObject().activeInHierarchy(); }

}  // namespace

void EnemiesManager::Describe(TypeBuilder<EnemiesManager>& t) {
    t.Base<MonoBehaviour>();
    // The injected services are null-checked wherever they are used: without a HUD or analytics
    // the registries still work, and without a game controller the muzzle search finds nothing.
    t.Inject("gameController", &EnemiesManager::gameController);
    t.Inject("gameUIController", &EnemiesManager::gameUIController);
    t.Inject("analyticsManager", &EnemiesManager::analyticsManager);
}

EnemiesManager::EnemiesManager() = default;
EnemiesManager::~EnemiesManager() = default;

// Rays built with this mask meet only the "Wall" layer, so other bots and props do not block a
// line of sight.
void EnemiesManager::Awake() { scanLayerMask = LayerMask::GetMask("Wall"); }

void EnemiesManager::SetHudCount() const {
    if (IGameUIController* ui = gameUIController.Get()) ui->SetEnemiesCount(static_cast<int>(activeEnemies.size()));
}

bool EnemiesManager::LineIsClear(const Vector3& from, const Vector3& to) const {
    const Vector3 d = to - from;
    const float distance = d.magnitude();
    // Two points at the same place have no direction to cast along and count as clear; this also
    // keeps the division below from dividing by zero.
    if (!(distance > 0)) return true;
    return Physics::RaycastNonAlloc(from, d / distance, std::span<RaycastHit>(raycastHits), distance, scanLayerMask) ==
           0;
}

bool EnemiesManager::InArc(const Vector3& from, const Vector3& to, const Transform& reference, float searchArcAngle) {
    // The angle is measured to each side of the reference's forward axis, so 45 accepts a cone 90
    // degrees wide. The z test below also demands the front half: 120 or 180 therefore accepts no
    // more than 90 does, while anything above 180 accepts all directions.
    if (searchArcAngle > 180.0f) return true;
    const Vector3 local = reference.InverseTransformDirection((to - from).normalized());
    return local.z > 0 && Vector3::Angle(local, Vector3::forward()) < searchArcAngle;
}

// --- Registries ----------------------------------------------------------------

void EnemiesManager::ResetState() {
    // Returning a bot disables it, and its disable unregisters it: walk a copy.
    const std::vector<Ref<PatrollingBot>> bots = activeEnemies;
    for (const Ref<PatrollingBot>& r : bots)
        if (PatrollingBot* bot = r.Get(); bot && bot->gameObject().activeInHierarchy()) PoolSystem::ReturnToPool(bot);
    // Entries of inactive or destroyed bots are still here, as the loop passed them over. List and
    // index are emptied together to stay in step.
    activeEnemies.clear();
    enemiesIndex.Clear();
}

// Writes the level total to the same HUD counter as SetHudCount, so the next registration or
// removal replaces it with the number of registered bots.
void EnemiesManager::CountEnemiesOnLevel() {
    allEnemiesCount = static_cast<int>(world().FindObjectsOfType<PatrollingBot>(true).size());
    if (IGameUIController* ui = gameUIController.Get()) ui->SetEnemiesCount(allEnemiesCount);
}

void EnemiesManager::RegisterEnemy(PatrollingBot* bot) {
    if (!bot) return;
    // The index doubles as the membership test for activeEnemies: a hash lookup instead of a
    // search through the list.
    if (!enemiesIndex.Contains(*bot)) {
        activeEnemies.emplace_back(bot);
        enemiesIndex.Add(*bot);
    }
    // A bot that comes back alive (from the pool, say) may be killed again.
    if (bot->currentHealth > 0) countedKills.erase(bot->GetInstanceID());
    RegisterHittable(bot);
    SetHudCount();
}

// Pass isDead only for a real death, since it adds to the saved kill total. The kill is counted
// even if the bot has already left the registries, because countedKills, not membership, guards
// against counting twice. A null bot only refreshes the HUD.
void EnemiesManager::UnregisterEnemy(PatrollingBot* bot, bool isDead) {
    if (bot) {
        if (enemiesIndex.Contains(*bot)) {
            enemiesIndex.Remove(*bot);
            std::erase(activeEnemies, Ref<PatrollingBot>(bot));
        }
        UnregisterHittable(bot);
    }
    SetHudCount();
    if (!isDead || !bot) return;
    // One count per bot life, however often the culler switches it meanwhile.
    if (!countedKills.insert(bot->GetInstanceID()).second) return;
    // PlayerPrefs outlives the session, so the total runs across levels and launches; with nothing
    // saved yet, the first kill stores 1.
    const int total = PlayerPrefs::GetInt(KilledEnemyCountName, 0) + 1;
    PlayerPrefs::SetInt(KilledEnemyCountName, total);
    if (AnalyticsManager* analytics = analyticsManager.Get()) analytics->SendBotKilledAnalytics(bot->title, total);
}

void EnemiesManager::RegisterDamageActivator(DamageActivator* activator) {
    if (!activator) return;
    if (std::find(damageActivators.begin(), damageActivators.end(), activator) == damageActivators.end())
        damageActivators.emplace_back(activator);
    // An activator sits in two registries: its own list for the search by needed magic, and the
    // hittables for the general searches and power scaling.
    RegisterHittable(activator);
}

void EnemiesManager::UnregisterDamageActivator(DamageActivator* activator) {
    if (!activator) return;
    std::erase(damageActivators, Ref<DamageActivator>(activator));
    UnregisterHittable(activator);
}

void EnemiesManager::RegisterHittable(IHittable* hittable) {
    const InstanceId id = IdOf(hittable);
    // insert reports whether the id is new, so a repeated registration adds no second list entry.
    if (id < 0 || !hittableIds.insert(id).second) return;
    hittables.emplace_back(hittable);
}

void EnemiesManager::UnregisterHittable(IHittable* hittable) {
    const InstanceId id = IdOf(hittable);
    // An id that was not in the set has no list entry either, so the walk through the list is
    // skipped.
    if (id < 0 || !hittableIds.erase(id)) return;
    std::erase(hittables, Ref<IHittable>(hittable));
}

void EnemiesManager::ScaleHittablesPower(float power) {
    // Working on a copy keeps the loop valid if ScalePower leads a hittable to register or
    // unregister.
    const std::vector<Ref<IHittable>> all = hittables;
    for (const Ref<IHittable>& r : all)
        if (IHittable* h = r.Get()) h->ScalePower(power);
}

void EnemiesManager::DestroySpawnedEnemies() {
    // Each removal unregisters the bot: walk a copy, last first.
    const std::vector<Ref<PatrollingBot>> bots = activeEnemies;
    for (auto it = bots.rbegin(); it != bots.rend(); ++it)
        if (PatrollingBot* bot = it->Get()) bot->RemoveFromScene();
}

// --- Searches ------------------------------------------------------------------

bool EnemiesManager::IsEnemyVisible(IHittable* ownerHittable, IHittable* targetHittable, float shootDistance) const {
    if (!ownerHittable || !targetHittable) return false;
    const Transform* owner = ownerHittable->GetTransform();
    const Transform* target = targetHittable->GetTransform();
    // Stealth and an inactive target hide it at any distance. The owner only needs a transform;
    // its own active state is not asked.
    if (!owner || !ActiveInScene(target) || targetHittable->IsInStealth()) return false;
    const Vector3 from = owner->position();
    const Vector3 to = target->position();
    return Vector3::Distance(from, to) < shootDistance && LineIsClear(from, to);
}

// Looks at health and distance alone: walls, arc and active state are left to the longer overload.
Ref<PatrollingBot> EnemiesManager::GetNearestAliveEnemy(const Vector3& from) const {
    // The first of the nearest, as a stable sort would give.
    PatrollingBot* best = nullptr;
    float bestDistance = 0;
    for (const Ref<PatrollingBot>& r : activeEnemies) {
        PatrollingBot* bot = r.Get();
        if (!bot || bot->currentHealth <= 0) continue;
        const float d = Vector3::Distance(from, bot->transform().position());
        // bestDistance means nothing until best is set, hence the null test first. Distances 5, 3,
        // 3 select the second bot, because the third is not strictly closer.
        if (!best || d < bestDistance) {
            best = bot;
            bestDistance = d;
        }
    }
    return Ref<PatrollingBot>(best);
}

std::vector<Ref<PatrollingBot>> EnemiesManager::GetAliveEnemiesInRadius(const Vector3& from, float radius) const {
    return enemiesIndex.AliveInRadius(from, radius);
}

// Applies the index's test by a plain walk. Both keep registration order, so it returns the same
// bots in the same sequence as GetAliveEnemiesInRadius.
std::vector<Ref<PatrollingBot>> EnemiesManager::ScanAliveEnemiesInRadius(const Vector3& from, float radius) const {
    std::vector<Ref<PatrollingBot>> result;
    for (const Ref<PatrollingBot>& r : activeEnemies) {
        const PatrollingBot* bot = r.Get();
        if (bot && bot->currentHealth > 0 && Vector3::Distance(bot->transform().position(), from) < radius)
            result.push_back(r);
    }
    return result;
}

// Distance and ray start at from, but the arc is taken around playerTransform's forward axis, so
// the two may belong to different objects. The owner is left out by comparing transforms.
Ref<PatrollingBot> EnemiesManager::GetNearestAliveEnemy(IHittable* ownerHittable, const Vector3& from,
                                                        Transform* playerTransform, float searchArcAngle,
                                                        float maxDistance) const {
    const Transform* ownerTransform = ownerHittable ? ownerHittable->GetTransform() : nullptr;
    PatrollingBot* best = nullptr;
    float bestDistance = 0;
    for (const Ref<PatrollingBot>& r : activeEnemies) {
        PatrollingBot* bot = r.Get();
        if (!bot || &bot->transform() == ownerTransform || !bot->gameObject().activeInHierarchy()) continue;
        const Vector3 to = bot->transform().position();
        const float d = Vector3::Distance(from, to);
        // Written as a negation so that a NaN distance is rejected too; the searches below do the
        // same.
        if (!(d < maxDistance) || bot->currentHealth <= 0) continue;
        if (best && !(d < bestDistance)) continue;  // cannot win: skip the ray
        // The arc needs a reference; without one nothing passes unless any direction does.
        if (!(playerTransform ? InArc(from, to, *playerTransform, searchArcAngle) : searchArcAngle > 180.0f)) continue;
        if (!LineIsClear(from, to)) continue;
        best = bot;
        bestDistance = d;
    }
    return Ref<PatrollingBot>(best);
}

Ref<DamageActivator> EnemiesManager::GetNearestDamageActivator(IHittable* ownerHittable, MagicSchool magicSchool,
                                                               float searchArcAngle, float maxDistance) const {
    const Transform* owner = ownerHittable ? ownerHittable->GetTransform() : nullptr;
    // The owner's transform supplies both the starting point and the arc's forward axis, so
    // without it there is no result.
    if (damageActivators.empty() || !owner) return {};
    const Vector3 from = owner->position();
    DamageActivator* best = nullptr;
    float bestDistance = 0;
    for (const Ref<DamageActivator>& r : damageActivators) {
        DamageActivator* a = r.Get();
        if (!a || !a->gameObject().activeInHierarchy()) continue;
        const Vector3 to = a->transform().position();
        const float d = Vector3::Distance(from, to);
        // The activator must need exactly the school being cast; a nearer one that needs another
        // school does not hide a farther match.
        if (!(d < maxDistance) || a->IsDead() || a->IsInStealth() || a->neededMagic != magicSchool) continue;
        if (best && !(d < bestDistance)) continue;
        if (!InArc(from, to, *owner, searchArcAngle) || !LineIsClear(from, to)) continue;
        best = a;
        bestDistance = d;
    }
    return Ref<DamageActivator>(best);
}

Ref<IHittable> EnemiesManager::GetNearestHittable(IHittable* ownerHittable, MagicSchool magicSchool,
                                                  float searchArcAngle, float maxDistance) const {
    const Transform* owner = ownerHittable ? ownerHittable->GetTransform() : nullptr;
    if (hittables.empty() || !owner) return {};
    const Vector3 from = owner->position();
    IHittable* best = nullptr;
    float bestDistance = 0;
    for (const Ref<IHittable>& r : hittables) {
        IHittable* h = r.Get();
        // The owner is registered like any other hittable and, at distance 0, would otherwise be
        // its own nearest target.
        if (!h || h == ownerHittable) continue;
        const Transform* t = h->GetTransform();
        if (!ActiveInScene(t)) continue;
        const Vector3 to = t->position();
        const float d = Vector3::Distance(from, to);
        // The resistance test may show an immunity text: asked in this order only.
        if (!(d < maxDistance) || h->IsDead() || h->IsInStealth() || h->HasMagicResist(magicSchool)) continue;
        // Placed after the resistance test, so a target that cannot win has still been asked about
        // its resistance. Moving this line up would change which targets are asked.
        if (best && !(d < bestDistance)) continue;
        if (!InArc(from, to, *owner, searchArcAngle) || !LineIsClear(from, to)) continue;
        best = h;
        bestDistance = d;
    }
    return Ref<IHittable>(best);
}

Ref<IHittable> EnemiesManager::GetNearestToMuzzleLightingTarget(IHittable*, float weaponInfoShootDistance,
                                                                const std::vector<Ref<IHittable>>& chain,
                                                                Transform* muzzleTransform) const {
    // The search is fixed to Electricity, and the chain is handed on so that lightning does not
    // return to a target it already contains.
    return GetNearestToMuzzleHittable(muzzleTransform, MagicSchool::Electricity, chain, weaponInfoShootDistance);
}

// Ranks by direction instead of distance: among the targets that pass, the one closest to the
// muzzle's line of fire wins, even if another is nearer.
Ref<IHittable> EnemiesManager::GetNearestToMuzzleHittable(Transform* muzzle, MagicSchool magicSchool,
                                                          const std::vector<Ref<IHittable>>& chain,
                                                          float shootDistance) const {
    if (hittables.empty() || !muzzle) return {};
    const IGameController* game = gameController.Get();
    const PlayerController* hero = game ? game->GetPlayerController().Get() : nullptr;
    if (!hero) return {};  // "in front of the hero" has no answer without one
    const Transform& heroTransform = hero->transform();
    const Vector3 from = muzzle->position();
    const Vector3 forward = muzzle->forward();
    // Ascending alignment, the last kept: among equals the later one wins.
    IHittable* best = nullptr;
    float bestAlignment = 0;
    for (const Ref<IHittable>& r : hittables) {
        IHittable* h = r.Get();
        if (!h) continue;
        const Transform* t = h->GetTransform();
        if (!ActiveInScene(t)) continue;
        if (h->IsDead() || h->IsInStealth() || h->HasMagicResist(magicSchool)) continue;
        if (std::find(chain.begin(), chain.end(), h) != chain.end()) continue;
        const Vector3 to = t->position();
        if (!(Vector3::Distance(from, to) < shootDistance)) continue;
        // Front is judged from the hero, not the muzzle, so a target the muzzle points at is still
        // refused when it fails the test against the hero.
        if (!DrovikUtils::InFrontOfPlayer(*t, heroTransform)) continue;
        // For unit vectors this is the cosine of the angle between them: a target 10 degrees off
        // the line scores about 0.98 and beats one 40 degrees off at about 0.77.
        const float alignment = Vector3::Dot(forward, (to - from).normalized());
        // The null test lets the first candidate in even with a negative alignment, which the
        // starting value 0 would otherwise turn away. The comparison also spares the ray for
        // targets that cannot win.
        if (best && alignment < bestAlignment) continue;
        if (!LineIsClear(from, to)) continue;
        best = h;
        bestAlignment = alignment;
    }
    return Ref<IHittable>(best);
}

}  // namespace sky
