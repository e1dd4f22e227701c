/*
 * A barrel that explodes on a hard hit and can also be dragged, pushed and kicked by the hero.
 * OnCollisionEnter leads to ActivateProps, which sets off the nearest switch, the glass and the
 * flying parts. Destruct swaps the barrel for its blast effect and starts explosionTimer, and
 * Update destroys the object when that runs out. The telekinesis methods share `resistance`: its
 * canBeDragged flag gates dragging, pulling and pushing, and Update runs its recovery each frame.
 */
#include "world/BarrelDestructibleProps.h"

#include <span>


#include "bots/BarsController.h"
#include "bots/BotCanvas.h"
#include "bots/IEnemiesManager.h"
#include "bots/PatrollingBot.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderCodecs.h"
#include "flow/IGameController.h"
#include "flow/PlayerUpgrade.h"
#include "framework/SystemsManager.h"
#include "hero/DebuffInfo.h"
#include "hero/Glass.h"
#include "hero/PlayerController.h"
#include "hero/WeaponController.h"
#include "ui/IGameUIController.h"
#include "world/DamageActivator.h"
#include "world/DestroyedPartsThrower.h"
#include "world/DragJoint.h"
#include "world/ExplodableProps.h"
#include "world/ILevelEntitiesManager.h"
#include "world/TelekineticPropHold.h"
#include "world/VehicleProps.h"

namespace sky {

void BarrelDestructibleProps::Describe(TypeBuilder<BarrelDestructibleProps>& t) {
    t.Base<BaseDestructibleProps>();
    t.Field("explosion", &BarrelDestructibleProps::explosion).NotEmpty();
    t.Field("barrelVisual", &BarrelDestructibleProps::barrelVisual).NotEmpty();
    t.Field("neededVelocityToExplode", &BarrelDestructibleProps::neededVelocityToExplode).NonNegative();
    t.Field("explosionForce", &BarrelDestructibleProps::explosionForce).NonNegative();
    t.Field("explosionDamage", &BarrelDestructibleProps::explosionDamage).NonNegative();
    t.Field("explosionDamageToProps", &BarrelDestructibleProps::explosionDamageToProps).NonNegative();
    t.Field("collisionMask", &BarrelDestructibleProps::collisionMask);
    t.Field("debuffInfo", &BarrelDestructibleProps::debuffInfo);
    t.Field("botCanvas", &BarrelDestructibleProps::botCanvas).NotEmpty();
    t.Field("pushCoef", &BarrelDestructibleProps::pushCoef).NonNegative();
    t.Field("telekineticWeight", &BarrelDestructibleProps::telekineticWeight).NonNegative();
    t.Field("telekinesisResistance", &BarrelDestructibleProps::telekinesisResistance).NonNegative();
    t.Field("telekinesisTimeRecover", &BarrelDestructibleProps::telekinesisTimeRecover).NonNegative();
    t.Field("barsController", &BarrelDestructibleProps::barsController);
    t.Field("telekinesisDraggingOutlineMaterial", &BarrelDestructibleProps::telekinesisDraggingOutlineMaterial);
    t.Field("destroyedPartsThrower", &BarrelDestructibleProps::destroyedPartsThrower);
    t.Inject("levelEntitiesManager", &BarrelDestructibleProps::levelEntitiesManager);
}

// --- Life cycle ------------------------------------------------------------------------

void BarrelDestructibleProps::OnEnable() {
    // Enabling can come before Start, so the registry is injected here when it is still missing.
    // While the systems are not initialized this is skipped and, without a registry, nothing is
    // registered.
    if (!levelEntitiesManager && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->RegisterLevelEntity(this);
}

void BarrelDestructibleProps::OnDisable() {
    // Switched off by its own hidden-object state it stays listed, so the
    // stealth reveal reaches it; it leaves the registry when destroyed.
    if (!isVisible && !isVisibleForPlayer && !gameObject().isDestroyPending()) return;
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->UnregisterLevelEntity(this);
}

void BarrelDestructibleProps::OnDestroy() {
    // Covers the hidden barrel that OnDisable left listed. For a visible one OnDisable may have
    // unregistered it already, so this can be a second call.
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->UnregisterLevelEntity(this);
    BaseDestructibleProps::OnDestroy();
}

void BarrelDestructibleProps::Start() {
    if (!initialized) InitState();
    if (BotCanvas* canvas = botCanvas.Get()) {
        canvas->SetActive(false);
        canvas->SetLevel(entityLevel);
    }
    body = Ref<Rigidbody>(GetComponent<Rigidbody>());
    // Called only to fill the cached hero reference, so that later calls need not search the
    // world.
    Hero();
    SetFullResistance();
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->RegisterHittable(this);
    if (!debuffInfo)
        Log::Warning("{}: the barrel has no debuffInfo, so its explosion gives no debuff and charges no switch",
                     gameObject().name());
}

PlayerController* BarrelDestructibleProps::Hero() {
    // While no hero is found, every call searches the world again.
    if (!playerController) playerController = Ref<PlayerController>(world().FindObjectOfType<PlayerController>());
    return playerController.Get();
}

Vector3 BarrelDestructibleProps::HeroForward() {
    PlayerController* hero = Hero();
    // Without a hero the barrel's own forward direction is used, so pushes and kicks still have a
    // direction.
    return hero ? hero->GetTransform()->forward() : transform().forward();
}

void BarrelDestructibleProps::Update() {
    BaseDestructibleProps::Update();
    const float dt = Time::deltaTime();
    TelekineticPropHold::RecoveryFrame(resistance, telekinesisResistance, entityLevel, telekinesisTimeRecover, dt,
                                       botCanvas.Get(), currentHealth < maxHealth, isTelekinesisResistCanvasActive);
    // Above zero only while the blast plays. Destruct sets it to the effect's duration, so with a
    // 2 second effect the hidden barrel stays about 2 seconds of game time before it is destroyed.
    if (explosionTimer > 0) {
        explosionTimer -= dt;
        if (explosionTimer <= 0) {
            if (ParticleSystem* effect = explosion.Get()) effect->gameObject().SetActive(false);
            Destroy(&gameObject());
        }
    }
}

// --- Damage and the explosion -------------------------------------------------------------

void BarrelDestructibleProps::GetDamage(float damage, MagicSchool magicSchool, bool isPeriodical) {
    BotCanvas* canvas = botCanvas.Get();
    // Start hides the canvas, so an undamaged barrel shows no bars; the first hit brings them up.
    if (canvas && !canvas->gameObject().activeSelf()) canvas->SetActive(true);
    BaseDestructibleProps::GetDamage(damage, magicSchool, isPeriodical);
    if (canvas) {
        // Comes after the base call, so that the bar shows the health left by this hit; at zero or
        // below the canvas is hidden again.
        canvas->SetHealthValues(currentHealth, maxHealth);
        if (currentHealth <= 0) canvas->SetActive(false);
    }
}

void BarrelDestructibleProps::Die() {
    BaseDestructibleProps::Die();
    if (BotCanvas* canvas = botCanvas.Get()) canvas->SetActive(false);
}

void BarrelDestructibleProps::OnCollisionEnter(const Collision& collision) {
    // Once broken, later contacts (even of the same dispatch) change nothing.
    if (activated || !body) return;
    const Collider* other = collision.collider();
    // The speed has to exceed the threshold: with neededVelocityToExplode at 5, a contact at
    // exactly 5 does nothing. At a threshold of 0, a contact without relative speed is still
    // ignored.
    if (!other || collision.relativeVelocity().magnitude() <= neededVelocityToExplode) return;
    if (IsObjectCollidable(other->gameObject())) ActivateProps();
}

bool BarrelDestructibleProps::IsObjectCollidable(const GameObject& other) const {
    // The mask holds one bit per layer: a mask of 10 (binary 1010) accepts layers 1 and 3 and
    // rejects layer 2.
    return (collisionMask.value & (1 << other.layer())) != 0;
}

// Adds the barrel's own effects to the base activation. The switch step needs both debuffInfo and
// the enemies manager and is skipped without them; the glass and the parts do not depend on
// either. Only the nearest switch found is hit, with damage of the debuff's school.
void BarrelDestructibleProps::ActivateProps() {
    BaseDestructibleProps::ActivateProps();
    const Vector3 position = transform().position();
    if (const DebuffInfo* debuff = debuffInfo.Get())
        if (IEnemiesManager* manager = enemiesManager.Get())
            if (const Ref<DamageActivator> target =
                    manager->GetNearestDamageActivator(this, debuff->debuffSchool, SwitchSearchArc, enemyCheckRadius))
                target->GetDamage(explosionDamageToProps, debuff->debuffSchool, false);
    if (BotCanvas* canvas = botCanvas.Get()) canvas->SetActive(false);
    // Writes into the fixed resultColliders buffer, so colliders beyond its size are not handled.
    // Only the first `found` entries belong to this query, which is why the loop stops there.
    // Glass has to lie on a layer of collisionMask to be reached.
    const int found =
        Physics::OverlapSphereNonAlloc(position, enemyCheckRadius, std::span(resultColliders), collisionMask);
    for (int i = 0; i < found; ++i)
        if (Collider* collider = resultColliders[static_cast<std::size_t>(i)].Get())
            if (Glass* pane = collider->gameObject().GetComponent<Glass>()) pane->Explode();
    if (DestroyedPartsThrower* thrower = destroyedPartsThrower.Get()) thrower->ThrowParts(position);
}

void BarrelDestructibleProps::Destruct() {
    // The outline is a child of the barrel, not of barrelVisual, so hiding the visual below would
    // leave it on screen.
    SetOutlineVisible(false);
    // A kinematic body no longer reacts to forces, so the barrel stays in place while the effect
    // plays.
    if (Rigidbody* own = body.Get()) own->SetIsKinematic(true);
    if (ParticleSystem* effect = explosion.Get()) {
        effect->gameObject().SetActive(true);
        effect->Play();
        // Starts the countdown in Update that ends with the object's destruction.
        explosionTimer = effect->duration;
    }
    if (GameObject* visual = barrelVisual.Get()) visual->SetActive(false);
}

// Of the three blast targets, only bots receive explosionDamage and the debuff. An entry whose
// reference gives no bot is skipped.
void BarrelDestructibleProps::TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) {
    const Vector3 position = transform().position();
    for (const Ref<PatrollingBot>& b : bots)
        if (PatrollingBot* bot = b.Get())
            bot->Push(explosionForce, position, enemyCheckRadius, explosionDamage, UpwardsModifier, debuffInfo.Get());
}

// Passes zero damage and no debuff: the parts are only thrown.
void BarrelDestructibleProps::TryHitExplodables(const std::vector<Ref<ExplodableProps>>& explodables) {
    const Vector3 position = transform().position();
    for (const Ref<ExplodableProps>& e : explodables)
        if (ExplodableProps* part = e.Get())
            part->Push(explosionForce, position, enemyCheckRadius, 0.0f, UpwardsModifier, nullptr);
}

// As with the explodables, vehicles get the force alone, with the same radius and upward modifier.
void BarrelDestructibleProps::TryHitVehicles(const std::vector<Ref<VehicleProps>>& vehicles) {
    const Vector3 position = transform().position();
    for (const Ref<VehicleProps>& v : vehicles)
        if (VehicleProps* car = v.Get()) car->Push(explosionForce, position, enemyCheckRadius, 0.0f, UpwardsModifier, nullptr);
}

// --- Aim and pointer ------------------------------------------------------------------------

void BarrelDestructibleProps::SetTargeted(bool value) {
    GameObject* visual = barrelVisual.Get();
    // Once Destruct has hidden the visual, targeting changes are ignored in both directions,
    // including the one Release makes.
    if (!visual || !visual->activeSelf()) return;
    if (BarsController* bars = barsController.Get()) bars->IsObjectFocused = value;
    BaseDestructibleProps::SetTargeted(value);
}

Transform* BarrelDestructibleProps::GetPointerAnchor() const {
    const BotCanvas* canvas = botCanvas.Get();
    // The pointer follows the canvas when there is one and the barrel itself otherwise.
    return canvas ? &canvas->transform() : &transform();
}

// --- Telekinesis -------------------------------------------------------------------------------

void BarrelDestructibleProps::SetFullResistance() {
    resistance.SetFull(telekinesisResistance, entityLevel, telekinesisTimeRecover);
}

// Refills the resistance but leaves the joint attached; detaching is left to Release.
void BarrelDestructibleProps::DisableDragging() { SetFullResistance(); }

void BarrelDestructibleProps::UpdateTelekinesisResistance() {
    const float rate = TelekineticPropHold::WearRate(Hero(), gameController.Get());
    const auto wear = resistance.Update(telekinesisResistance, telekinesisTimeRecover, rate, Time::deltaTime());
    // Any wear lights the outline, so it can show before StartDragging has attached a joint.
    if (wear != TelekinesisResistance::Wear::None) SetOutlineVisible(true);
}

void BarrelDestructibleProps::StartDragging(Rigidbody* dragBody) {
    if (!resistance.canBeDragged) return;
    if (!gameController) SystemsManager::InjectSystemsTo(this);
    // Equal levels are enough: a level 3 barrel refuses a hero with Telekinesis 2 and accepts one
    // with 3. The refusal text waits for combatTextDelay to run out, but the drag is refused
    // either way.
    if (HeroLevel(MagicSchool::Telekinesis) < entityLevel) {
        if (combatTextDelay <= 0)
            ShowRefusal(LevelRequiredText(MagicSchool::Telekinesis, entityLevel),
                        transform().position(), false);
        return;
    }
    if (!body || !dragBody) return;
    DragJoint{HipsJointForce, JointDamper, JointMinDistance, JointMaxDistance}.Attach(gameObject(), joint, *dragBody);
    // Set to the full recovery time when a drag begins; Release, PushFromPlayer and KickFromPlayer
    // set it to zero.
    resistance.currentTelekinesisTimeRecover = telekinesisTimeRecover;
    SetOutlineVisible(true);
}

void BarrelDestructibleProps::Release() {
    // Hands over the default angular drag, since ForcedMoveTo and Pull work with
    // ForcedMovementAngularDrag.
    TelekineticPropHold::Release(body.Get(), joint, DefaultAngularDrag);
    resistance.currentTelekinesisTimeRecover = 0.0f;
    SetTargeted(false);
    SetOutlineVisible(false);
}

void BarrelDestructibleProps::ForcedMoveTo(const Vector3& position) {
    TelekineticPropHold::ForcedMove(body.Get(), position, ForcedMovementAngularDrag);
}

void BarrelDestructibleProps::Pull(float pullForce, const Vector3& pullPosition, bool) {
    Rigidbody* own = body.Get();
    if (!resistance.canBeDragged || !own) return;
    TelekineticPropHold::Pull(*own, transform().position(), pullPosition, pullForce, ForcedMovementAngularDrag);
}

// Answers a blast from elsewhere with movement only: the damage and debuff arguments are ignored.
// A barrel that cannot be dragged yet does not move. The force is scaled first, so 100 with a
// pushCoef of 0.5 arrives as 50.
void BarrelDestructibleProps::Push(float force, const Vector3& explosionPosition, float explosionRadius, float,
                                   float upwardsModifier, DebuffInfo*) {
    Rigidbody* own = body.Get();
    if (!resistance.canBeDragged || !own) return;
    own->AddExplosionForce(pushCoef * force, explosionPosition, explosionRadius, upwardsModifier);
}

void BarrelDestructibleProps::PushFromPlayer(float pushForce, float) {
    Rigidbody* own = body.Get();
    if (!resistance.canBeDragged || !own) return;
    resistance.currentTelekinesisTimeRecover = 0.0f;
    // An impulse acts at once instead of over time: a pushForce of 10 with a pushCoef of 1.5 gives
    // 15 along the hero's forward direction.
    own->AddForce(HeroForward() * (pushForce * pushCoef), ForceMode::Impulse);
}

void BarrelDestructibleProps::KickFromPlayer(float pushForce, float damage) {
    // Unlike PushFromPlayer, a kick does not ask canBeDragged. The same damage is taken from the
    // resistance and passed to GetDamage, so kicking wears down the hold and hurts the barrel
    // together.
    resistance.currentTelekinesisResistance -= damage;
    resistance.currentTelekinesisTimeRecover = 0.0f;
    GetDamage(damage, MagicSchool::None, false);
    if (Rigidbody* own = body.Get()) own->AddForce(HeroForward() * (pushForce * pushCoef), ForceMode::Impulse);
}

void BarrelDestructibleProps::SetOutlineVisible(bool visible) {
    GameObject* outline = draggingOutlineVisual.Get();
    if (!outline) {
        const GameObject* visual = barrelVisual.Get();
        // The outline is made on the first request to show it. Hiding one that was never made does
        // nothing, so Release and Destruct can call this without checking.
        if (!visible || !visual) return;
        // A copy of the visual at the barrel's pose, parented to it so that it moves along.
        outline = Instantiate(*visual, transform().position(), transform().rotation(), &transform());
        if (!outline) return;
        outline->SetName(gameObject().name() + " Outline");
        outline->SetActive(true);
        if (MeshRenderer* renderer = outline->GetComponent<MeshRenderer>())
            renderer->SetSharedMaterial(telekinesisDraggingOutlineMaterial);
        // Kept for later calls, which then only switch the same copy on and off.
        draggingOutlineVisual = Ref<GameObject>(outline);
    }
    outline->SetActive(visible);
}

}  // namespace sky
