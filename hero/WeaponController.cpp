/*
 * Drives one weapon from the press of fire to the hit. SetShooting records the wish and the target
 * and switches animation and effects; Update runs the timers and calls Shoot once the weapon is
 * reloaded and its owner lives, so nothing fires before SetOwner. Shoot launches a projectile or
 * casts a ground spell, adds damage triggers, particle stream and chain lightning where they are
 * set up, then books heat and reload time. Shoot checks weaponInfo once and its helpers rely on
 * that. The figures at the end are worked out from the same settings without firing.
 */
#include "hero/WeaponController.h"

#include <algorithm>

#include "bots/IEnemiesManager.h"
#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "framework/AudioSourceType.h"
#include "framework/DrovikUtils.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/AlternativeWeaponHelper.h"
#include "hero/DamageArea.h"
#include "hero/DamageParticle.h"
#include "hero/DamageTrigger.h"
#include "hero/DebuffInfo.h"
#include "hero/IceCube.h"
#include "hero/IHittable.h"
#include "hero/PlayerController.h"
#include "hero/Projectile.h"
#include "hero/WeaponInfo.h"
#include "ui/IGameUIController.h"
#include "world/FillCube.h"

namespace sky {

void WeaponController::Describe(TypeBuilder<WeaponController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("weaponInfo", &WeaponController::weaponInfo).NotEmpty();
    t.Field("muzzleTransform", &WeaponController::muzzleTransform);
    t.Field("animator", &WeaponController::animator);
    t.Field("damageTriggers", &WeaponController::damageTriggers);
    t.Field("damageTriggerHolder", &WeaponController::damageTriggerHolder);
    t.Field("rotateDamageTriggerToTarget", &WeaponController::rotateDamageTriggerToTarget);
    t.Field("damageTriggerLifetime", &WeaponController::damageTriggerLifetime).NonNegative();
    t.Field("damageParticles", &WeaponController::damageParticles);
    t.Field("lightningBoltPrefab", &WeaponController::lightningBoltPrefab);
    t.Field("lightningSpreadDistance", &WeaponController::lightningSpreadDistance).NonNegative();
    t.Field("lightningMaxJumps", &WeaponController::lightningMaxJumps).AtLeast(1);
    t.Field("lightningDamage", &WeaponController::lightningDamage).NonNegative();
    t.Field("rotationOffset", &WeaponController::rotationOffset);
    t.Field("minShootAnimLength", &WeaponController::minShootAnimLength).NonNegative();
    t.Field("isBot", &WeaponController::isBot);
    t.Field("aimRaycastMask", &WeaponController::aimRaycastMask);
    t.Field("shootParticles", &WeaponController::shootParticles);
    t.Field("debuffInfo", &WeaponController::debuffInfo);
    t.Inject("soundManager", &WeaponController::soundManager);
    t.Inject("enemiesManager", &WeaponController::enemiesManager);
    t.Inject("gameUIController", &WeaponController::gameUIController);
    // The same name is given to Invoke and CancelInvoke below, so all of them must change
    // together.
    t.Method("HideDamageTrigger", &WeaponController::HideDamageTrigger);
}

namespace {

// The point to aim at: the hit pivot when the target has one, else its own transform.
Transform* PivotOf(const IHittable& h) {
    Transform* pivot = h.GetHitPivot();
    return pivot ? pivot : h.GetTransform();
}

}  // namespace

// --- Life cycle ---------------------------------------------------------------

void WeaponController::OnEnable() {
    reloadingDelay = 0.0f;
    // Power and rage go back to 1 too, so a modifier set before the weapon was disabled does not
    // outlive it.
    powerScale = 1.0f;
    rageModifier = 1.0f;
    heating = 0.0f;
    isShooting = false;
}

void WeaponController::Awake() {
    player = Ref<PlayerController>(GetComponentInParent<PlayerController>(true));
    alternativeWeapon = Ref<AlternativeWeaponHelper>(GetComponent<AlternativeWeaponHelper>());
}

void WeaponController::Start() {
    mainCamera = Ref<Camera>(Camera::main());
    SystemsManager::InjectSystemsTo(this);
    // A second try for whatever Awake could not find.
    if (!player) player = Ref<PlayerController>(GetComponentInParent<PlayerController>(true));
    if (!alternativeWeapon) alternativeWeapon = Ref<AlternativeWeaponHelper>(GetComponent<AlternativeWeaponHelper>());
    lightningBolts.reserve(static_cast<std::size_t>(PreloadedLightningBolts));
    // At least 1, because a negative count cast to an unsigned size would ask for a huge reserve.
    hittablesInLightingChain.reserve(static_cast<std::size_t>(std::max(lightningMaxJumps, 1)));
    if (lightningBoltPrefab) PoolSystem::PreloadInstances(lightningBoltPrefab, PreloadedLightningBolts);
}

void WeaponController::OnDisable() {
    // The delayed hide is cancelled and done at once, so neither triggers nor stream stay on and
    // no late call arrives.
    CancelInvoke("HideDamageTrigger");
    HideDamageTrigger();
    RemoveAllLightnings();
}

// The order matters: timers run down first, then heat, then the shot, so a reload that ends in
// this frame can fire in this frame.
void WeaponController::Update() {
    const float dt = Time::deltaTime();
    if (timeToStopAnim > 0) timeToStopAnim -= dt;
    if (reloadingDelay > 0) {
        reloadingDelay -= dt;
        // The cube of the last cast grows along with the reload: with a reload of 1 s and 0.25 s
        // left it is at 0.75 of its growth. Letting go of fire ends the growth early.
        if (IceCube* cube = currentIceCube.Get()) {
            if (isShooting)
                cube->ProcessAppearanceFromZero(std::min(1.0f, 1.0f - reloadingDelay / GetReloadTime()));
            else
                cube->EndAppearance();
        }
    }
    if (coolingTimeLeft > 0) {
        coolingTimeLeft -= dt;
        // The end of an overheat clears the heat in one step, even while fire is still held.
        if (coolingTimeLeft <= 0) heating = 0.0f;
    }
    if (!isShooting && heating > 0) {
        const WeaponInfo* info = weaponInfo.Get();
        // Heat drains only while fire is released, and a full 1 takes coolingTime seconds: at 2 s,
        // half a second removes 0.25.
        heating = std::max(0.0f, heating - dt / (info ? info->coolingTime : 1.0f));
    }
    const IHittable* self = owner.Get();
    const IHittable* aimed = target.Get();
    // Having no target is fine, as the shot then follows the camera; a dead target holds fire.
    if (self && !self->IsDead() && isShooting && reloadingDelay <= 0 && (!aimed || !aimed->IsDead())) Shoot();
    // Read again because the shot may have removed the target.
    aimed = target.Get();
    if (isFocused && rotateDamageTriggerToTarget && aimed) AimTriggersAt(PivotOf(*aimed)->position());
}

// --- Firing -------------------------------------------------------------------

void WeaponController::SetShooting(bool value, IHittable* newTarget) {
    // Letting go also forgets the target, so a later press must bring its own.
    target = value ? Ref<IHittable>(newTarget) : Ref<IHittable>();
    isShooting = value;
    AlternativeWeaponHelper* alternative = alternativeWeapon.Get();
    if (Animator* a = animator.Get()) {
        if (value) {
            // When the alternative fire is ready it takes the place of the normal fire animation.
            if (alternative && alternative->IsAlternativeFireReady())
                alternative->ActivateAlternativeAction();
            else
                a->SetBool(FireHash, true);
            // The least time the fire pose is held; Update counts it down.
            timeToStopAnim = minShootAnimLength;
        } else if (timeToStopAnim <= 0) {
            a->SetBool(FireHash, false);  // a release within the minimum time leaves it set
        }
    }
    if (!value) {
        if (alternative) alternative->DeactivateAlternativeAction();
        // A release switches the triggers off at once, without waiting for their lifetime; for
        // channeled weapons this is the usual way they end.
        SwitchTriggersOff();
        if (DamageParticle* stream = damageParticles.Get()) stream->Stop();
        // The triggers are off now, so the rig is no longer focused.
        isFocused = false;
        RemoveAllLightnings();
    }
    for (const Ref<ParticleSystem>& effect : shootParticles) {
        ParticleSystem* p = effect.Get();
        if (!p) continue;
        if (value)
            p->Play(true);
        else
            p->Stop(true);
    }
}

// The gates are checked here again, besides the reload check in Update: no shot while reloading,
// cooling or at full heat. Heat and reload are booked after the effects, so a spell that finds no
// ground, or a pool that gives no projectile, still costs a shot.
void WeaponController::Shoot() {
    if (reloadingDelay > 0 || coolingTimeLeft > 0 || heating >= 1) return;
    const WeaponInfo* info = weaponInfo.Get();
    if (!info) return;
    // The previous cube is let go, so the new reload does not drive its growth; only a ground
    // spell can set another.
    currentIceCube = Ref<IceCube>();
    if (info->projectilePrefab)
        LaunchProjectile();
    else
        CastGroundSpell();
    // With the alternative fire ready the normal damage triggers stay off.
    if (!IsAlternativeFireReady()) SwitchTriggersOn();
    PlayStream();
    if (lightningBoltPrefab && lightningDamage >= 1) ShootLightning();
    heating += info->heatPerShot;
    // At 0.25 heat per shot, the fourth shot of a held burst from cold reaches 1 and blocks firing
    // for coolingTime seconds.
    if (heating >= 1) coolingTimeLeft = info->coolingTime;
    reloadingDelay = GetReloadTime();
    if (ISoundManager* sound = soundManager.Get()) sound->PlayClip(info->soundType, AudioSourceType::Effects);
    if (shootCallback) shootCallback();
}

Camera* WeaponController::MainCamera() const {
    // Looked up again while the reference is empty, which covers a camera that appears after Start
    // or is replaced once the old one is gone.
    if (!mainCamera) mainCamera = Ref<Camera>(Camera::main());
    return mainCamera.Get();
}

// Goes through the middle of the screen, or straight out of the muzzle when there is no main
// camera.
Ray WeaponController::AimRay() const {
    if (const Camera* camera = MainCamera()) {
        const Vector3 centre(static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0.0f);
        return camera->ScreenPointToRay(centre);
    }
    const Transform* muzzle = MuzzleTransform();
    return Ray(muzzle->position(), muzzle->forward());
}

void WeaponController::LaunchProjectile() {
    const WeaponInfo& info = *weaponInfo.Get();
    Projectile* projectile = PoolSystem::GetInstanceAtPosition(info.projectilePrefab, MuzzleTransform()->position());
    // Stored before the null check, so a failed launch leaves no older projectile behind as the
    // last one.
    lastProjectile = Ref<Projectile>(projectile);
    if (!projectile) return;
    IHittable* aimed = target.Get();
    if (aimed) {
        // A known target is aimed at directly, without a raycast.
        projectile->transform().LookAt(PivotOf(*aimed)->position());
    } else {
        const Ray ray = AimRay();
        RaycastHit hit;
        const bool struck =
            Physics::Raycast(ray, hit, ProjectileAimDistance, aimRaycastMask, QueryTriggerInteraction::Ignore);
        // The ray starts at the camera but the projectile at the muzzle, so it is turned towards a
        // point on the ray; copying the ray's direction would make it fly beside the crosshair.
        // With nothing struck, a point far along the ray serves.
        projectile->transform().LookAt(struck ? hit.point : ray.GetPoint(SkyAimDistance));
    }
    // The owner is set before the launch, so the projectile has it from the start of its flight.
    projectile->SetOwner(owner.Get());
    projectile->Launch(aimed, powerScale);
}

// Needs a hit within shootDistance on the ground layer and on a slope below the limit; otherwise
// nothing is spawned and no bot is alerted.
void WeaponController::CastGroundSpell() {
    const WeaponInfo& info = *weaponInfo.Get();
    RaycastHit hit;
    if (!Physics::Raycast(AimRay(), hit, info.shootDistance, aimRaycastMask, QueryTriggerInteraction::Ignore)) return;
    const Collider* struck = hit.collider();
    // Looked up by name once and kept for all weapons.
    static const int groundLayer = LayerMask::NameToLayer("Ground");
    if (!struck || struck->gameObject().layer() != groundLayer) return;
    // A zero normal counts as level ground. An authored 45 degree slope may
    // come back a hair below 45 in floats: it still counts as 45.
    if (hit.normal.sqrMagnitude() > 0 && Vector3::Angle(hit.normal, Vector3::up()) >= MaxGroundSlope - 0.001f) return;
    const PlayerController* hero = player.Get();
    // In a hub puzzle area nothing is spawned, yet the bots nearby still react to the cast.
    const bool inPuzzleArea = hero && hero->isInHubPuzzleArea;
    if (info.damageAreaToSpawn && !inPuzzleArea)
        if (DamageArea* area = PoolSystem::GetInstanceAtPosition(info.damageAreaToSpawn, hit.point)) {
            area->SetOwner(owner.Get());
            area->SetDamageModifier(powerScale);
        }
    if (info.objectToSpawn && !inPuzzleArea) {
        GameObject* spawned = Instantiate(info.objectToSpawn.prefab(), hit.point, Quaternion::identity());
        // Kept so that Update can grow the cube during the reload; it stays null when the spawned
        // object has no IceCube.
        currentIceCube = Ref<IceCube>(spawned ? spawned->GetComponent<IceCube>() : nullptr);
    }
    if (const IEnemiesManager* enemies = enemiesManager.Get())
        for (const Ref<PatrollingBot>& bot : enemies->GetAliveEnemiesInRadius(hit.point, NearestBotsAlertRadius))
            if (PatrollingBot* b = bot.Get()) b->ReactionOnAttackNearby(hit.point);
}

void WeaponController::AimTriggersAt(const Vector3& point) {
    // The holder, when there is one, is turned in place of the single triggers.
    if (Transform* holder = damageTriggerHolder.Get()) {
        holder->LookAt(point);
        return;
    }
    for (const Ref<DamageTrigger>& trigger : damageTriggers)
        if (DamageTrigger* t = trigger.Get()) t->transform().LookAt(point);
}

void WeaponController::SwitchTriggersOn() {
    const IHittable* aimed = target.Get();
    // Aimed before they are switched on, so the triggers do not start out facing the old way.
    if (rotateDamageTriggerToTarget && aimed) AimTriggersAt(PivotOf(*aimed)->position());
    for (const Ref<DamageTrigger>& trigger : damageTriggers) {
        DamageTrigger* t = trigger.Get();
        if (!t) continue;
        // Owner and power are set before the activation, so a trigger that hits at once already
        // uses this shot's values.
        t->SetOwner(owner.Get());
        t->SetDamageModifier(powerScale);
        t->gameObject().SetActive(true);
    }
    // From here on Update keeps turning the triggers to the target, if the weapon is set to do so.
    isFocused = true;
    // A channeled weapon keeps its triggers on between ticks; others hide them after their
    // lifetime.
    if (!weaponInfo->channeling) Invoke("HideDamageTrigger", damageTriggerLifetime);
}

void WeaponController::PlayStream() {
    DamageParticle* stream = damageParticles.Get();
    if (!stream) return;
    // For a bot the stream's object itself is switched on here and off again in HideDamageTrigger.
    if (isBot) stream->gameObject().SetActive(true);
    if (const IHittable* aimed = target.Get(); aimed && rotateDamageTriggerToTarget) {
        Transform* holder = damageTriggerHolder.Get();
        (holder ? *holder : stream->transform()).LookAt(PivotOf(*aimed)->position());
    }
    // Power and weapon are handed over before Play, so the stream starts with this shot's values.
    stream->SetDamageModifier(powerScale);
    stream->SetWeaponController(this);
    stream->Play();
}

void WeaponController::SwitchTriggersOff() {
    for (const Ref<DamageTrigger>& trigger : damageTriggers)
        if (DamageTrigger* t = trigger.Get()) t->gameObject().SetActive(false);
}

// Reached through the delayed call after a shot, and directly when the weapon is disabled.
void WeaponController::HideDamageTrigger() {
    SwitchTriggersOff();
    if (DamageParticle* stream = damageParticles.Get()) {
        if (isBot) stream->gameObject().SetActive(false);
        stream->Stop();
    }
    isFocused = false;
}

// --- Lightning ----------------------------------------------------------------

LightningBolt* WeaponController::SpawnBolt(Transform& from) {
    // Takes a bolt starting at the given transform; the caller must still set its end and trigger
    // it.
    LightningBolt* bolt = PoolSystem::GetInstanceAtPosition(lightningBoltPrefab, from.position());
    if (!bolt) return nullptr;
    const WeaponInfo* info = weaponInfo.Get();
    bolt->manualMode = true;
    // The bolt lasts as long as one shot interval: at 120 rounds per minute, 0.5 s.
    bolt->duration = 60.0f / (info ? info->rpm : 60.0f);
    bolt->SetStartObject(&from.gameObject());
    // Listed so that RemoveAllLightnings can give it back to the pool.
    lightningBolts.emplace_back(bolt);
    return bolt;
}

// Picks a first target, then jumps from link to link, weaker each time, until the jumps run out or
// the manager finds no further target. One call does the whole chain.
void WeaponController::ShootLightning() {
    const WeaponInfo& info = *weaponInfo.Get();
    Transform& muzzle = *MuzzleTransform();
    // The links already hit by this chain; the searches below are given the list, so one left from
    // the last shot would affect them.
    hittablesInLightingChain.clear();
    int jumpsLeft = lightningMaxJumps;

    // First link: the hittable under the crosshair when it qualifies, else
    // the manager's pick.
    Ref<IHittable> next;
    const IHittable* self = owner.Get();
    if (const IGameUIController* ui = gameUIController.Get()) {
        const Ref<IHittable> aimed = ui->GetDetectedInteractable();
        const IHittable* h = aimed.Get();
        const Camera* camera = MainCamera();
        const Transform* hTransform = h ? h->GetTransform() : nullptr;
        // The reach is measured from the owner where it has a transform, else from the muzzle.
        const Vector3 from = self && self->GetTransform() ? self->GetTransform()->position() : muzzle.position();
        if (h && hTransform && !h->IsDead() && camera &&
            Vector3::Distance(hTransform->position(), from) <= info.shootDistance &&
            DrovikUtils::InFrontOfPlayer(*hTransform, camera->transform()))
            next = aimed;
    }
    if (!next)
        if (const IEnemiesManager* enemies = enemiesManager.Get())
            next = enemies->GetNearestToMuzzleLightingTarget(owner.Get(), info.shootDistance, hittablesInLightingChain,
                                                             &muzzle);

    // With nobody to hit, a single bolt is still drawn, lightningSpreadDistance ahead along the
    // owner's forward, and no damage is dealt.
    if (!next) {
        const Transform* ownerTransform = self ? self->GetTransform() : nullptr;
        const Vector3 forward = ownerTransform ? ownerTransform->forward() : muzzle.forward();
        if (LightningBolt* bolt = SpawnBolt(muzzle)) {
            bolt->SetEndPosition(muzzle.position() + forward * lightningSpreadDistance);
            bolt->Trigger();
        }
        return;
    }

    // Where the next bolt starts: first the muzzle, then each link's pivot in turn.
    Ref<Transform> source(&muzzle);
    while (next && jumpsLeft > 0 && lightningMaxJumps > 0) {
        IHittable& link = *next.Get();
        Transform* linkPivot = PivotOf(link);
        if (Transform* from = source.Get())
            if (LightningBolt* bolt = SpawnBolt(*from)) {
                bolt->SetEndObject(linkPivot ? &linkPivot->gameObject() : nullptr);
                bolt->Trigger();
            }
        // Held as a reference, because the hit below may remove the link and its transform with
        // it.
        const Ref<Transform> linkTransform(linkPivot);
        // Damage falls evenly with each jump: for 30 damage and 3 jumps the links take 30, 20 and
        // 10.
        const float damage =
            static_cast<float>(jumpsLeft) / static_cast<float>(lightningMaxJumps) * static_cast<float>(lightningDamage);
        // After this call the link may be gone, so it is reached only through next again, which is
        // checked first.
        link.GetDamage(damage, MagicSchool::Electricity, false);
        if (DebuffInfo* debuff = debuffInfo.Get())
            if (IHittable* still = next.Get()) still->ApplyDebuff(debuff);
        --jumpsLeft;
        if (!next) break;  // the hit removed it
        // Added before the next search, so that the search is told about this link too.
        hittablesInLightingChain.push_back(next);
        // A fill cube ends the chain; with no jump left a search would be thrown away.
        if (dynamic_cast<const FillCube*>(next.Get()) || jumpsLeft <= 0) break;
        source = linkTransform;
        const IEnemiesManager* enemies = enemiesManager.Get();
        // Later links are looked for from the one just hit and within lightningSpreadDistance, not
        // from the owner within shootDistance.
        next = enemies ? enemies->GetNearestToMuzzleLightingTarget(next.Get(), lightningSpreadDistance,
                                                                   hittablesInLightingChain, &muzzle)
                       : Ref<IHittable>();
    }
}

// Bolts that no longer exist are passed over; the list is emptied so that none is returned twice.
void WeaponController::RemoveAllLightnings() {
    for (const Ref<LightningBolt>& bolt : lightningBolts)
        if (LightningBolt* b = bolt.Get()) PoolSystem::ReturnToPool(b);
    lightningBolts.clear();
}

// --- Settings and figures ---------------------------------------------------------

void WeaponController::SetOwner(IHittable* value) { owner = Ref<IHittable>(value); }

void WeaponController::SetRageModifier(float value) {
    // Zero or less is ignored, since the reload time is divided by this value.
    if (value > 0) rageModifier = value;
}

float WeaponController::GetReloadTime() const {
    const WeaponInfo* info = weaponInfo.Get();
    // Channeled weapons are timed by ticks, others by rounds. At 120 per minute and a rage of 2
    // the reload is 60 / 240 = 0.25 s; with no info it is one shot per second before rage.
    const float perMinute = info ? (info->channeling ? info->ticksPerMinute : info->rpm) : 60.0f;
    return 60.0f / (perMinute * rageModifier);
}

bool WeaponController::IsAlternativeFireReady() const {
    const AlternativeWeaponHelper* alternative = alternativeWeapon.Get();
    return alternative && alternative->IsAlternativeFireReady();
}

// One projectile hit plus one tick of each trigger; stream, areas, debuffs and lightning are not
// in this figure.
float WeaponController::DamageOfOneUse(bool max) const {
    float sum = 0.0f;
    if (const WeaponInfo* info = weaponInfo.Get())
        if (const Projectile* p = info->projectilePrefab.Get()) sum += max ? p->damageMax : p->damageMin;
    for (const Ref<DamageTrigger>& trigger : damageTriggers)
        if (trigger) sum += max ? trigger->tickDamageMax : trigger->tickDamageMin;
    return sum;
}

float WeaponController::GetMinDamage() const { return DamageOfOneUse(false); }

float WeaponController::GetMaxDamage() const { return DamageOfOneUse(true); }

namespace {

float DebuffDps(const DebuffInfo* debuff) { return debuff ? debuff->damagePerSecond : 0.0f; }

// A period of zero or less gives 0 rather than a division by zero.
float TickDps(float tick, float period) { return period > 0 ? tick / period : 0.0f; }

float AreaDps(const DamageArea* area, bool max) {
    if (!area) return 0.0f;
    // The area's debuff counts the same in the least and the greatest figure.
    return (max ? area->MaxDPS() : area->MinDPS()) + DebuffDps(area->DebuffToApply());
}

}  // namespace

// The lightning term of the greatest figure is half as large again.
float WeaponController::DpsFromTicks(bool max) const {
    // Adds up damage per second from every source that works over time. The projectile gives only
    // its debuff here, as its direct hit belongs to DamageOfOneUse.
    float sum = 0.0f;
    const WeaponInfo* info = weaponInfo.Get();
    if (info)
        if (const Projectile* p = info->projectilePrefab.Get()) sum += DebuffDps(p->GetDebuffInfo());
    for (const Ref<DamageTrigger>& trigger : damageTriggers)
        if (trigger)
            sum += TickDps(max ? trigger->tickDamageMax : trigger->tickDamageMin, trigger->tickPeriod) +
                   DebuffDps(trigger->DebuffToApply());
    if (const DamageParticle* stream = damageParticles.Get())
        sum += (max ? stream->MaxDPS() : stream->MinDPS()) + DebuffDps(stream->DebuffToApply());
    // For 120 ticks per minute at 10 damage this adds 20 per second, or 30 to the greatest figure.
    // Only the first link's full damage counts, not the jumps.
    if (info && lightningDamage > 0 && lightningBoltPrefab)
        sum += info->ticksPerMinute * static_cast<float>(lightningDamage) / 60.0f * (max ? 1.5f : 1.0f);
    if (info) {
        // Read from the prefab itself; nothing is spawned for the figure.
        if (const GameObject* spawned = info->objectToSpawn.Get()) sum += AreaDps(spawned->GetComponent<DamageArea>(), max);
        sum += AreaDps(info->damageAreaToSpawn.Get(), max);
    }
    return sum;
}

float WeaponController::GetMinDpsFromTicks() const { return DpsFromTicks(false); }

float WeaponController::GetMaxDpsFromTicks() const { return DpsFromTicks(true); }

// Plays only the fire animation for its minimum time; the point is not used and no shot is made
// here.
void WeaponController::TryLaunchSuperheroBulletsTo(const Vector3&) {
    if (Animator* a = animator.Get()) a->SetBool(FireHash, true);
    timeToStopAnim = minShootAnimLength;
}

Transform* WeaponController::MuzzleTransform() const {
    Transform* muzzle = muzzleTransform.Get();
    // The weapon's own transform stands in when no muzzle is set, so callers may use the result
    // without a null check.
    return muzzle ? muzzle : &transform();
}

}  // namespace sky
