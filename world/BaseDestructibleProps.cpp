/*
 * Takes hits and debuffs on a breakable prop and turns them into lost health, refusal texts and,
 * at zero health, the break. A hit passes the broken check, the level gate and the immunity check
 * before it lowers `currentHealth`; debuff ticks from Update go through the same gates, so the two
 * cannot disagree. Both a hit and a debuff run InitState themselves when they arrive before Start.
 * `health` holds the scaled maximum and `currentHealth` what is left, while `activated` shuts the
 * damage path from the break until ResetProps. The break hands nearby objects to hooks that
 * subclasses fill in.
 */
#include "world/BaseDestructibleProps.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <fmt/format.h>

#include "bots/IEnemiesManager.h"
#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "flow/DropInfo.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "framework/AudioSourceType.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/DebuffInfo.h"
#include "hero/Projectile.h"
#include "ui/IGameUIController.h"
#include "world/ExplodableProps.h"
#include "world/PresetDestructibleProps.h"
#include "world/PropsRespawner.h"
#include "world/VehicleProps.h"

namespace sky {

namespace {

const Color kRefusalColor{1.0f, 0.0f, 0.0f, 1.0f};
const Color kDamageColor{1.0f, 1.0f, 1.0f, 1.0f};

bool Contains(const std::vector<MagicSchool>& schools, MagicSchool school) {
    return std::find(schools.begin(), schools.end(), school) != schools.end();
}

// Rounds up, so a small hit never reads as zero: 0.2 gives "-1" and 12.5 gives "-13".
std::string DamageText(float damage) { return fmt::format("-{0}", static_cast<long long>(std::ceil(damage))); }

}  // namespace

// The strings are written apart from the member pointers, so renaming a member leaves its key as
// it was. The Inject entries are services, which InitState asks SystemsManager to supply, not
// authored values.
void BaseDestructibleProps::Describe(TypeBuilder<BaseDestructibleProps>& t) {
    t.Base<MonoBehaviour>();
    t.Field("propsType", &BaseDestructibleProps::propsType);
    t.Field("dropInfo", &BaseDestructibleProps::dropInfo);
    t.Field("highlightMeshes", &BaseDestructibleProps::highlightMeshes);
    t.Field("defaultMaterial", &BaseDestructibleProps::defaultMaterial);
    t.Field("highlightMaterial", &BaseDestructibleProps::highlightMaterial);
    t.Field("errorColor", &BaseDestructibleProps::errorColor);
    t.Field("entityLevel", &BaseDestructibleProps::entityLevel);
    t.Field("maxHealth", &BaseDestructibleProps::maxHealth).Positive();
    t.Field("healthRegen", &BaseDestructibleProps::healthRegen).NonNegative();
    t.Field("regenStartDelay", &BaseDestructibleProps::regenStartDelay).NonNegative();
    t.Field("hpBar", &BaseDestructibleProps::hpBar);
    t.Field("enemyLayerMask", &BaseDestructibleProps::enemyLayerMask);
    t.Field("explodablesLayerMask", &BaseDestructibleProps::explodablesLayerMask);
    t.Field("enemyCheckRadius", &BaseDestructibleProps::enemyCheckRadius).NonNegative();
    t.Field("hitSoundType", &BaseDestructibleProps::hitSoundType);
    t.Field("deathEffect", &BaseDestructibleProps::deathEffect);
    t.Field("debuffVisuals", &BaseDestructibleProps::debuffVisuals);
    t.Field("debuffResists", &BaseDestructibleProps::debuffResists);
    t.Field("magicResists", &BaseDestructibleProps::magicResists);
    t.Field("isVisible", &BaseDestructibleProps::isVisible);
    t.Inject("soundManager", &BaseDestructibleProps::soundManager);
    t.Inject("dropManager", &BaseDestructibleProps::dropManager);
    t.Inject("enemiesManager", &BaseDestructibleProps::enemiesManager);
    t.Inject("gameUIController", &BaseDestructibleProps::gameUIController);
    t.Inject("gameController", &BaseDestructibleProps::gameController);
    t.Inject("questsManager", &BaseDestructibleProps::questsManager);
}

// --- Life cycle ---------------------------------------------------------------------

void BaseDestructibleProps::Start() {
    if (!initialized) InitState();
}

void BaseDestructibleProps::InitState() {
    // Must come first: the registration below needs `enemiesManager`, which is one of the injected
    // services.
    SystemsManager::InjectSystemsTo(this);
    meshes.clear();
    std::vector<MeshRenderer*> found;
    gameObject().GetComponentsInChildren(found, false);
    for (MeshRenderer* r : found) meshes.emplace_back(r);
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->RegisterHittable(this);
    // Both values start from the authored maximum, so a ScalePower made before this point is
    // overwritten; scale a prop only after it is initialised.
    health = maxHealth;
    currentHealth = maxHealth;
    if (hpBar) {
        RefreshHealthBar();
        SetHealthBarShown(false);
    }
    // Without a highlight material the list stays empty, and SetTargeted then does nothing.
    // `found` is emptied first because it still holds the renderers of the search above.
    if (highlightMeshes.empty() && highlightMaterial) {
        found.clear();
        gameObject().GetComponentsInChildren(found, true);
        for (MeshRenderer* r : found) highlightMeshes.emplace_back(r);
    }
    // The first mesh's colour stands for the whole prop: the refusal flash starts from it and
    // fades back to it on all the meshes.
    if (!meshes.empty())
        if (MeshRenderer* first = meshes.front().Get()) defaultColor = first->material().color();
    activated = false;
    combatTextPivot = hpBar ? Ref<Transform>(&hpBar->transform()) : Ref<Transform>(&transform());
    // For a prop with `isVisible` false this switches the object off, so it comes after the
    // renderers, the bar and the text pivot have been set up.
    SetVisibleForPlayer(isVisible);
    // Later hits, debuffs and Start test this flag; without it each would register the prop again
    // and refill its health.
    initialized = true;
}

void BaseDestructibleProps::OnDestroy() {
    // A prop destroyed before InitState ran has no manager yet, so the services are fetched here,
    // but only while the systems are still up.
    if (!enemiesManager && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->UnregisterHittable(this);
}

void BaseDestructibleProps::Update() {
    const float dt = Time::deltaTime();
    // Debuffs tick before the health test, so a prop killed by this frame's tick does not
    // regenerate in the same frame.
    ProcessDebuffs(dt);
    if (currentHealth > 0) {
        timeAfterDamage += dt;
        // The heal is per frame: a regeneration of 2 per second at a frame of 0.02 s gives 0.04.
        // Periodic damage does not restart the pause, so a burning prop can regenerate between
        // ticks.
        if (timeAfterDamage >= regenStartDelay) Heal(healthRegen * dt);
    }
    if (combatTextDelay > 0) combatTextDelay -= dt;
}

// --- Names and visibility ------------------------------------------------------------

std::string BaseDestructibleProps::GetEntityName() const { return propsType ? *propsType : gameObject().name(); }

void BaseDestructibleProps::SetVisibleForPlayer(bool visible) {
    if (isVisible) {
        isVisibleForPlayer = true;
        return;
    }
    isVisibleForPlayer = visible;
    gameObject().SetActive(visible);
}

// --- Damage --------------------------------------------------------------------------

int BaseDestructibleProps::HeroLevel(MagicSchool school) const {
    const IGameController* game = gameController.Get();
    // With no game controller the hero counts as level 1, which still opens props of `entityLevel`
    // 1 and refuses higher ones.
    return game ? game->GetMagicLevel(school) : 1;
}

std::string BaseDestructibleProps::LevelRequiredText(MagicSchool school, int level) {
    return fmt::format("{0} Lvl {1} required", MagicSchoolDisplayName(school), level);
}

void BaseDestructibleProps::ShowRefusal(const std::string& text, const Vector3& at, bool flash) {
    // Damage and debuff refusals share this delay, so a text from one also holds back the other
    // for a second.
    combatTextDelay = CombatTextIntervalMin;
    if (IGameUIController* ui = gameUIController.Get()) ui->ShowStatusText(text, at, kRefusalColor);
    if (flash) DoErrorColorAnim();
}

void BaseDestructibleProps::GetDamage(float damage, MagicSchool magicSchool, bool isPeriodical) {
    // Hits on a broken prop stop here, which keeps the break from running twice through this path,
    // even when the break itself causes new hits.
    if (activated) return;
    if (!initialized) InitState();
    const Vector3 pivot = combatTextPivot ? combatTextPivot->position() : transform().position();
    // The level is compared in the hit's own school and the hit is refused whole: a hero at level
    // 2 takes nothing off a prop of level 3.
    if (HeroLevel(magicSchool) < entityLevel) {
        if (RefusalTextDue(isPeriodical))
            ShowRefusal(LevelRequiredText(magicSchool, entityLevel), pivot, true);
        return;
    }
    if (HasMagicResist(magicSchool)) {
        // Only a school both damage and debuffs ignore says so.
        if (RefusalTextDue(isPeriodical) && Contains(debuffResists, magicSchool))
            ShowRefusal("IMMUNE TO " + MagicSchoolDisplayName(magicSchool), pivot, true);
        return;
    }
    IGameUIController* ui = gameUIController.Get();
    if (isPeriodical) {
        // Ticks are summed until a point shows; the number is this tick's.
        periodicalDamageCollector += damage;
        // With ticks of 0.25 the fourth brings the sum to 1.0 and shows "-1", the tick rounded up.
        // The sum restarts at zero and drops any excess: two ticks of 0.75 make 1.5, and the extra
        // 0.5 is not carried over.
        if (periodicalDamageCollector >= 1.0f) {
            if (ui) ui->ShowCombatText(DamageText(damage), pivot, kDamageColor);
            periodicalDamageCollector = 0.0f;
        }
        // Health falls on every tick, whether or not a number was shown. `timeAfterDamage` is left
        // alone here, unlike in the direct branch.
        currentHealth -= damage;
    } else {
        // A hit of 0 shows no number but still restarts the regeneration pause below.
        if (damage > 0 && ui) ui->ShowCombatText(DamageText(damage), pivot, kDamageColor);
        currentHealth -= damage;
        timeAfterDamage = 0.0f;
    }
    if (hpBar) {
        RefreshHealthBar();
        SetHealthBarShown(currentHealth > 0);
    }
    // Comes after the bar update, so the bar is already hidden when the break starts. Health may
    // be below zero by now, hence the test for zero or less.
    if (currentHealth <= 0) ActivateProps();
}

void BaseDestructibleProps::GetDamage(float amount, Projectile* projectile) {
    // Stored before the damage is taken, because that call may break the prop at once and the
    // break can then read the projectile. It is kept even when the hit is refused.
    projectileActivator = Ref<Projectile>(projectile);
    GetDamage(amount, MagicSchool::None, false);
}

bool BaseDestructibleProps::HasMagicResist(MagicSchool magicSchool) { return Contains(magicResists, magicSchool); }

void BaseDestructibleProps::Heal(float amount) {
    // With a maximum of 100, a heal of 2 at 99.5 gives 101.5, and the next call returns here.
    // Death is not tested: Update only calls this above zero health.
    if (amount <= 0 || currentHealth >= health) return;
    currentHealth += amount;
    if (hpBar) {
        RefreshHealthBar();
        if (currentHealth >= health) SetHealthBarShown(false);
    }
}

void BaseDestructibleProps::ScalePower(float scale) {
    if (scale <= 0) return;
    // Scales from the authored `maxHealth`, not from `health`, so repeated calls do not multiply.
    // With `maxHealth` 100 and 50 left, scale 2 gives 100 of 200; a following scale 1.5 gives 75
    // of 150.
    const float scaled = maxHealth * scale;
    // Must run before `health` is overwritten, since the ratio needs the old maximum. The ratio
    // stays the same, so the bar needs no refresh.
    currentHealth = health > 0 ? currentHealth * scaled / health : scaled;
    health = scaled;
}

void BaseDestructibleProps::RefreshHealthBar() {
    if (Image* bar = hpBar.Get()) bar->SetFillAmount(health > 0 ? currentHealth / health : 0.0f);
}

void BaseDestructibleProps::SetHealthBarShown(bool shown) {
    if (Image* bar = hpBar.Get())
        if (Transform* container = bar->transform().parent()) container->gameObject().SetActive(shown);
}

void BaseDestructibleProps::DoErrorColorAnim() {
    // The colour lives on the heap because the tweens outlast this call; both share it, so the
    // second fade goes on from where the first ended. The prop is held through a Ref and looked up
    // on each step, as it may be gone by then.
    auto color = std::make_shared<Color>(defaultColor);
    const Ref<BaseDestructibleProps> self(this);
    auto get = [color] { return *color; };
    auto set = [color, self](Color c) {
        *color = c;
        if (BaseDestructibleProps* prop = self.Get())
            for (const Ref<MeshRenderer>& r : prop->meshes)
                if (MeshRenderer* renderer = r.Get()) renderer->material().SetColor(c);
    };
    Sequence flash = Tweens::Sequence();
    flash.Append(Tweens::DOColor(get, set, errorColor, 0.5f)).Append(Tweens::DOColor(get, set, defaultColor, 0.5f));
    flash.SetLink(gameObject());
}

// --- Break and death -------------------------------------------------------------------

template <class T>
const std::vector<Ref<T>>& BaseDestructibleProps::GatherNearby(std::vector<Ref<T>>& list) {
    // All three component types are searched with `enemyLayerMask`, so structure parts and cars
    // are found only if their layers are in it. The buffer is shared and overwritten by each
    // query; only its first `found` entries belong to this one.
    const int found =
        Physics::OverlapSphereNonAlloc(transform().position(), enemyCheckRadius, std::span(resultColliders),
                                       enemyLayerMask);
    for (int i = 0; i < found; ++i) {
        Collider* collider = resultColliders[static_cast<std::size_t>(i)].Get();
        if (!collider) continue;
        T* component = collider->gameObject().GetComponent<T>();
        // An object with several colliders turns up several times in the overlap; the search keeps
        // it to one entry, so a hook handles it once. The list is not emptied here: ResetProps
        // does that for the next life.
        if (component && std::find(list.begin(), list.end(), component) == list.end()) list.emplace_back(component);
    }
    return list;
}

void BaseDestructibleProps::ActivateProps() {
    // Set before anything else, so that damage coming back to this prop during the steps below is
    // ignored.
    activated = true;
    if (ISoundManager* sound = soundManager.Get()) sound->PlayClip(hitSoundType, AudioSourceType::Effects);
    if (IQuestsManager* quests = questsManager.Get()) quests->OnEnvironmentDestroyed(GetEntityName());
    Destruct();
    // Each query runs just before its own hook, after Destruct and the earlier hooks, so it sees
    // the scene as they left it.
    TryHitBot(GatherNearby(botsNearBy));
    TryHitExplodables(GatherNearby(explodablesNearBy));
    TryHitVehicles(GatherNearby(vehiclesNearBy));
}

void BaseDestructibleProps::TryHitBot(const std::vector<Ref<PatrollingBot>>&) {}
void BaseDestructibleProps::TryHitExplodables(const std::vector<Ref<ExplodableProps>>&) {}
void BaseDestructibleProps::TryHitVehicles(const std::vector<Ref<VehicleProps>>&) {}
void BaseDestructibleProps::Destruct() {}

void BaseDestructibleProps::Die() {
    ClearAllDebuffs();
    if (IQuestsManager* quests = questsManager.Get()) quests->OnEnvironmentDestroyed(GetEntityName());
    if (const DropInfo* table = dropInfo.Get())
        if (IDropManager* drops = dropManager.Get())
            drops->SpawnLootOnPoint(table, transform().position() + Vector3(0.0f, 2.0f, 0.0f), 0);
    if (GameObject* effect = deathEffect.Get()) {
        // Detached before it is shown, so the effect can play on when the prop is switched off or
        // removed.
        effect->transform().SetParent(nullptr, true);
        effect->SetActive(true);
    }
}

void BaseDestructibleProps::RunDownLiveTime(float& timer) {
    // Zero or less means no countdown is running; the caller starts one by setting a positive
    // time. From 0.03 with frames of 0.02 s it goes to 0.01, then to -0.01, which ends the prop
    // once, as the next call returns here.
    if (timer <= 0) return;
    timer -= Time::deltaTime();
    if (timer > 0) return;
    ClearAllDebuffs();
    // The respawner is told before the prop goes back to the pool, while the prop is still in use.
    if (PropsRespawner* respawner = propsRespawner.Get()) respawner->OnPropsDestroyed(this);
    PoolSystem::ReturnToPool(this);
}

// --- Respawn and highlight ---------------------------------------------------------------

void BaseDestructibleProps::ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) {
    propsRespawner = Ref<PropsRespawner>(respawner);
    presetDestructibleProps = std::make_shared<const PresetDestructibleProps>(preset);
    // A record without a spawn spot leaves the prop where it is; the rest of the reset still runs.
    if (const Transform* spot = preset.spawnPosition.Get())
        transform().SetPositionAndRotation(spot->position(), spot->rotation());
    // Any power scale from the previous life is dropped here; scale the prop again after the reset
    // if it needs it.
    health = maxHealth;
    currentHealth = maxHealth;
    if (Image* bar = hpBar.Get()) {
        bar->SetFillAmount(maxHealth > 0 ? health / maxHealth : 0.0f);
        SetHealthBarShown(false);
    }
    // Opens the damage path again; without this the reused prop would ignore every hit.
    activated = false;
    // GatherNearby only appends, so old neighbours would otherwise be handed to the hooks at the
    // next break.
    botsNearBy.clear();
    explodablesNearBy.clear();
    vehiclesNearBy.clear();
    ClearAllDebuffs();
    projectileActivator = Ref<Projectile>();
}

void BaseDestructibleProps::SetTargeted(bool value) {
    // While a debuff's body material is on, aiming leaves the meshes alone so that it is not
    // painted over; RemoveVisual brings back `defaultMaterial` later.
    if (highlightMeshes.empty() || !highlightMaterial || currentHealth <= 0 || meshMaterialChanged) return;
    for (const Ref<MeshRenderer>& r : highlightMeshes)
        if (MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(value ? highlightMaterial : defaultMaterial);
}

// --- Debuffs -------------------------------------------------------------------------------

void BaseDestructibleProps::ApplyDebuff(DebuffInfo* debuff) {
    // An immune prop ignores the debuff without any text. This needs only authored data, so it can
    // run before the initialisation.
    if (!debuff || Contains(debuffResists, debuff->debuffSchool)) return;
    if (!initialized) InitState();
    if (HeroLevel(debuff->debuffSchool) < entityLevel) {
        if (combatTextDelay <= 0) {
            const Vector3 pivot = combatTextPivot ? combatTextPivot->position() : transform().position();
            ShowRefusal(LevelRequiredText(debuff->debuffSchool, entityLevel), pivot, true);
        }
        return;
    }
    std::vector<Ref<DebuffInfo>> conflicting;
    // The conflicting debuffs are collected in a separate list first, because removing them
    // changes the table.
    if (HasConflictingDebuffs(debuff->debuffSchool, conflicting))
        for (const Ref<DebuffInfo>& other : conflicting) RemoveDebuff(other.Get(), true);
    // A refreshed debuff ends here, so it is neither added twice nor given a second visual.
    if (debuffs.Refresh(*debuff)) return;
    debuffs.Add(*debuff);
    if (debuff->debuffSchool == MagicSchool::None) return;
    const DebuffVisual* record = DebuffVisual::Find(debuffVisuals, debuff->debuffSchool);
    if (!record) return;
    debuffs.ShowVisual(*debuff, debuffVisuals, transform());
    if (record->bodyMaterial) {
        for (const Ref<MeshRenderer>& r : meshes)
            if (MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(record->bodyMaterial);
        // Blocks the aim highlight until RemoveVisual clears it.
        meshMaterialChanged = true;
    }
}

void BaseDestructibleProps::RemoveVisual(const DebuffInfo& debuff) {
    if (debuff.debuffSchool == MagicSchool::None) return;
    const DebuffVisual* record = DebuffVisual::Find(debuffVisuals, debuff.debuffSchool);
    if (!record) return;
    // Undoes what ApplyDebuff showed and leaves the table entry alone; the callers erase it when
    // that is safe.
    debuffs.HideVisual(debuff, debuffVisuals);
    if (record->bodyMaterial) {
        for (const Ref<MeshRenderer>& r : meshes)
            if (MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(defaultMaterial);
        meshMaterialChanged = false;
    }
}

void BaseDestructibleProps::RemoveDebuff(DebuffInfo* debuff, bool removeFromList) {
    if (!debuff) return;
    RemoveVisual(*debuff);
    if (removeFromList) debuffs.Erase(debuff);
}

bool BaseDestructibleProps::HasConflictingDebuffs(MagicSchool school, std::vector<Ref<DebuffInfo>>& debuffInfos) const {
    debuffs.Conflicting(school, debuffInfos);
    return !debuffInfos.empty();
}

void BaseDestructibleProps::ClearAllDebuffs() {
    // Passes false so that the table is not changed while its keys are walked; the Clear below
    // then drops all entries at once. Going through RemoveDebuff also restores the default
    // material and the highlight.
    for (const Ref<DebuffInfo>& d : debuffs.Keys()) RemoveDebuff(d.Get(), false);
    debuffs.Clear();
}

bool BaseDestructibleProps::HasDebuff(MagicSchool school, Ref<DebuffInfo>& debuffInfo) const {
    // The output is overwritten even when nothing is found; it is then null and the result is
    // false.
    debuffInfo = debuffs.First(school);
    return static_cast<bool>(debuffInfo);
}

void BaseDestructibleProps::ProcessDebuffs(float dt) {
    if (debuffs.empty()) return;
    std::vector<Ref<DebuffInfo>> expired;
    for (const Ref<DebuffInfo>& d : debuffs.Keys()) {
        DebuffInfo* debuff = d.Get();
        if (!debuff) continue;
        const float remaining = debuffs.CountDown(debuff, dt);
        if (debuff->damagePerSecond > 0) {
            const float bonus = gameController ? gameController->GetMagicDamageBonus(debuff->debuffSchool) : 0.0f;
            // A debuff of 10 per second with a bonus of 0.5 deals 1.5 x 10 x 0.02 = 0.3 in a frame
            // of 0.02 s. The level gate and immunities still apply, so a debuff can be listed and
            // shown yet do no damage. This call may break the prop, and a subclass may clear the
            // debuffs there, so the walk must not go on after a death.
            GetDamage((1.0f + bonus) * debuff->damagePerSecond * dt, debuff->debuffSchool, true);
            // Dead: the rest waits, and the expired stay listed.
            if (IsDead()) return;
        }
        // Tested after the damage, so a debuff still deals a full tick in the frame in which it
        // runs out.
        if (remaining <= 0) {
            RemoveVisual(*debuff);
            expired.push_back(d);
        }
    }
    // Erased only after the walk, since erasing inside the loop would change the table being read.
    for (const Ref<DebuffInfo>& d : expired) debuffs.Erase(d.Get());
}

}  // namespace sky
