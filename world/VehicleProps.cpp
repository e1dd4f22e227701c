/*
 * Carries a car through its states: driven by its lane, broken and ramming, lifted or thrown by
 * the hero, then dead and back in the pool. Update watches the sensor until the car is activated;
 * after that it runs down the ram timer, which TryHitBot and the end of a heavy throw fill. The
 * flags activated, isTakenPlayer, wasThrownByPlayer and died decide which path a frame or a
 * collision takes. Pulling, pushing and dragging act on the same Rigidbody and also take the car
 * out of its lane. Die hands the car to the pool, and ResetProps makes it usable again.
 */
#include "world/VehicleProps.h"

#include "bots/BarsController.h"
#include "bots/BotCanvas.h"
#include "bots/PatrollingBot.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/ui/Image.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/PlayerUpgrade.h"
#include "framework/PoolSystem.h"
#include "framework/Rotator.h"
#include "framework/SystemsManager.h"
#include "hero/DebuffInfo.h"
#include "hero/PlayerController.h"
#include "hero/WeaponController.h"
#include "world/DestroyedPartsThrower.h"
#include "world/DragJoint.h"
#include "world/FloatingItem.h"
#include "world/ILevelEntitiesManager.h"
#include "world/PropsRespawner.h"
#include "world/TelekineticPropHold.h"
#include "world/TrafficRoute.h"
#include "world/VehicleSensor.h"

namespace sky {

void VehicleProps::Describe(TypeBuilder<VehicleProps>& t) {
    t.Base<BaseDestructibleProps>();
    t.Field("explosion", &VehicleProps::explosion);
    t.Field("speed", &VehicleProps::speed).NonNegative();
    t.Field("moveTime", &VehicleProps::moveTime).NonNegative();
    t.Field("damage", &VehicleProps::damage).NonNegative();
    t.Field("telekineticWeight", &VehicleProps::telekineticWeight).NonNegative();
    t.Field("pushCoef", &VehicleProps::pushCoef).NonNegative();
    t.Field("jointAnchorInPlayer", &VehicleProps::jointAnchorInPlayer);
    t.Field("telekinesisResistance", &VehicleProps::telekinesisResistance).NonNegative();
    t.Field("telekinesisTimeRecover", &VehicleProps::telekinesisTimeRecover).NonNegative();
    t.Field("botCanvas", &VehicleProps::botCanvas);
    t.Field("barsController", &VehicleProps::barsController);
    t.Field("telekinesisDraggingOutlineMaterial", &VehicleProps::telekinesisDraggingOutlineMaterial);
    t.Field("destroyedPartsThrower", &VehicleProps::destroyedPartsThrower);
    // Injected by the systems manager rather than authored, so it can still be empty when OnEnable
    // runs.
    t.Inject("levelEntitiesManager", &VehicleProps::levelEntitiesManager);
}

// --- Life cycle -----------------------------------------------------------------------

void VehicleProps::Awake() {
    bulletLayer = PhysicsLayers::Global().Find("Bullet");
    // The canvas stays hidden until the first GetDamage switches it on.
    if (BotCanvas* canvas = botCanvas.Get()) canvas->gameObject().SetActive(false);
    body = Ref<Rigidbody>(GetComponent<Rigidbody>());
    Hero();
    std::vector<Collider*> colliders;
    gameObject().GetComponents(colliders);
    // Only the first solid collider is kept, since this is the one a heavy throw turns off and on;
    // trigger volumes on the car are left alone.
    for (Collider* c : colliders)
        if (!c->isTrigger()) {
            physicCollider = Ref<Collider>(c);
            break;
        }
}

void VehicleProps::Start() {
    // The base's own start step is not run: the shared initialisation only.
    InitState();
    SystemsManager::InjectSystemsTo(this);
    if (BotCanvas* canvas = botCanvas.Get()) canvas->SetLevel(entityLevel);
}

void VehicleProps::OnEnable() {
    // Registration needs the manager, which Start may not have injected yet, so it is fetched here
    // when missing.
    if (!levelEntitiesManager && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->RegisterLevelEntity(this);
}

void VehicleProps::OnDisable() {
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->UnregisterLevelEntity(this);
}

void VehicleProps::OnDestroy() {
    LeaveLane();
    BaseDestructibleProps::OnDestroy();
}

// Searches the world only while no hero is cached, so a hero that appears later is still found.
// Callers must handle null.
PlayerController* VehicleProps::Hero() {
    if (!player) player = Ref<PlayerController>(world().FindObjectOfType<PlayerController>());
    return player.Get();
}

void VehicleProps::SetTrafficRoute(TrafficRoute* route) { trafficRoute = Ref<TrafficRoute>(route); }
void VehicleProps::SetVehicleSensor(VehicleSensor* value) { sensor = Ref<VehicleSensor>(value); }

// The route reference is kept after leaving, so dragging, death and destruction can each ask for
// the same car's removal. RemoveVehicle has to accept a car it no longer holds.
void VehicleProps::LeaveLane() {
    if (TrafficRoute* route = trafficRoute.Get()) route->RemoveVehicle(this);
}

void VehicleProps::Update() {
    BaseDestructibleProps::Update();
    const float dt = Time::deltaTime();
    // Recovery runs before the activation and lift checks below, so the resistance is handled in
    // every state of the car. The outline goes off when the call returns true.
    if (TelekineticPropHold::RecoveryFrame(resistance, telekinesisResistance, entityLevel, telekinesisTimeRecover, dt,
                                           botCanvas.Get(), currentHealth < health, isTelekinesisResistCanvasActive))
        SetOutlineVisible(false);
    if (!activated) {
        if (const VehicleSensor* s = sensor.Get()) {
            isObstacleForward = s->IsObstaclesAhead();
        } else {
            isObstacleForward = false;
        }
        if (isObstacleForward) {
            stayTimer += dt;
            // The blocked time must be unbroken: one clear frame sets the timer back to zero, so 9
            // s blocked, a gap and 9 s more do not activate the car.
            if (stayTimer > TimeToAggro) ActivateProps();
        } else {
            stayTimer = 0.0f;
        }
        // Tested again because ActivateProps may have just changed the flag; if so, the ram starts
        // in this same frame.
        if (!activated) return;
    }
    // While the hero holds the car, the ram timer stands still and no velocity is set.
    if (isTakenPlayer) return;
    // A timer at zero means no countdown is running, so only the step that crosses zero ends in
    // Die. The return keeps a car already given to the pool from being driven on.
    if (moveTimer > 0) {
        moveTimer -= dt;
        if (moveTimer <= 0) {
            Die();
            return;
        }
    }
    // A thrown car keeps the velocity of its flight; writing the ram velocity here would cancel
    // the throw.
    if (!wasThrownByPlayer)
        if (Rigidbody* own = body.Get()) own->SetVelocity(transform().forward() * speed);
}

// --- Damage, ram and death ------------------------------------------------------------------

void VehicleProps::RefreshBar() {
    BotCanvas* canvas = botCanvas.Get();
    if (!canvas) return;
    // One bar covers both health and ram time. With health 100 and moveTime 5 the span is 105: an
    // intact car shows 105, one at zero health shows 5, and once activated the bar shows the
    // timer, which starts from that same 5.
    const float span = health + moveTime;
    const float shown = activated ? moveTimer : currentHealth + moveTime;
    canvas->SetHealthValues(shown, span);
    if (shown <= 0) canvas->SetActive(false);
}

void VehicleProps::GetDamage(float amount, MagicSchool magicSchool, bool isPeriodical) {
    BotCanvas* canvas = botCanvas.Get();
    if (canvas && !canvas->gameObject().activeSelf()) canvas->SetActive(true);
    BaseDestructibleProps::GetDamage(amount, magicSchool, isPeriodical);
    RefreshBar();
}

// Takes the first bot in list order that lies inside the front cone, not the nearest one. The ram
// timer is filled even when no bot qualifies, so the car then rams straight ahead.
void VehicleProps::TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) {
    const Vector3 position = transform().position();
    const Vector3 forward = transform().forward();
    for (const Ref<PatrollingBot>& b : bots) {
        PatrollingBot* bot = b.Get();
        if (!bot) continue;
        const Vector3 toBot = bot->transform().position() - position;
        // A bot exactly at the car's position has no direction to measure, so it counts as in
        // front and causes no turn. A bot at exactly 30 degrees is left out.
        if (toBot.sqrMagnitude() > 0 && Vector3::Angle(forward, toBot) >= MaxFrontAngle) continue;
        botInFront = Ref<PatrollingBot>(bot);
        if (toBot.sqrMagnitude() > 0) {
            const Quaternion look = Quaternion::LookRotation(toBot);
            // The turn is capped: a bot 25 degrees off the nose leaves the car still 15 degrees
            // off, while one 8 degrees off is faced exactly.
            transform().SetRotation(Quaternion::RotateTowards(transform().rotation(), look, MaxRamTurn));
        }
        break;
    }
    moveTimer = moveTime;
}

void VehicleProps::HitWithDebuffs(IHittable& target) {
    target.GetDamage(static_cast<float>(damage), MagicSchool::None, false);
    for (const Ref<DebuffInfo>& d : debuffs.Keys())
        if (DebuffInfo* debuff = d.Get()) target.ApplyDebuff(debuff);
}

// Contact damage of the ram. Bullets are skipped by layer, and the bot test comes first, so an
// object with both components is hit once, as a bot.
void VehicleProps::OnTriggerEnter(Collider& other) {
    if (!activated || died || other.gameObject().layer() == bulletLayer) return;
    GameObject& go = other.gameObject();
    if (PatrollingBot* bot = go.GetComponent<PatrollingBot>()) {
        HitWithDebuffs(*bot);
    } else if (BaseDestructibleProps* prop = go.GetComponent<BaseDestructibleProps>()) {
        // The car is itself a destructible prop, so without this test it could damage itself.
        if (prop != this) HitWithDebuffs(*prop);
    }
}

void VehicleProps::OnCollisionEnter(const Collision& collision) {
    const Collider* other = collision.collider();
    OnThrownCollision(other ? &other->gameObject() : nullptr);
}

// Each collision after a throw costs the car collisionDamageAfterThrow, while a bot it strikes
// takes the car's own damage and debuffs. Other objects, or null, cost only the car.
void VehicleProps::OnThrownCollision(GameObject* other) {
    if (!wasThrownByPlayer || died) return;
    if (Image* bar = hpBar.Get())
        if (!bar->gameObject().activeSelf()) {
            bar->gameObject().SetActive(true);
            if (Transform* parent = bar->transform().parent()) parent->gameObject().SetActive(true);
        }
    GetDamage(collisionDamageAfterThrow, MagicSchool::None, false);
    if (other)
        if (PatrollingBot* bot = other->GetComponent<PatrollingBot>()) HitWithDebuffs(*bot);
    // If GetDamage has already led to Die, the died flag turns this call into a no-op.
    if (currentHealth <= 0) Die();
}

void VehicleProps::Die() {
    if (died) return;
    // Set before anything else runs, so a Die call made from one of the steps below returns at
    // once.
    died = true;
    BaseDestructibleProps::Die();
    if (BotCanvas* canvas = botCanvas.Get()) canvas->gameObject().SetActive(false);
    if (IQuestsManager* quests = questsManager.Get()) quests->OnVehicleDestroyed(GetEntityName());
    LeaveLane();
    const Vector3 position = transform().position();
    if (explosion) PoolSystem::GetInstanceAtPosition(explosion, position);
    if (DestroyedPartsThrower* thrower = destroyedPartsThrower.Get()) thrower->ThrowParts(position);
    if (PropsRespawner* respawner = propsRespawner.Get()) respawner->OnPropsDestroyed(this);
    // Last, because the steps above still need the car, and the respawner must hear of it before
    // the pool takes it back.
    PoolSystem::ReturnToPool(this);
}

void VehicleProps::ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) {
    BaseDestructibleProps::ResetProps(respawner, preset);
    died = false;
    isTakenPlayer = false;
    wasThrownByPlayer = false;
    moveTimer = 0.0f;
    stayTimer = 0.0f;
    isObstacleForward = false;
    botInFront = Ref<PatrollingBot>();
    if (Collider* c = physicCollider.Get()) c->SetEnabled(true);
    if (Rigidbody* own = body.Get()) {
        // The body is reused with the car, so leftover motion from a throw or ram would carry into
        // its next life.
        own->SetVelocity(Vector3::zero());
        own->SetAngularVelocity(Vector3::zero());
    }
}

// --- Heavy throw ------------------------------------------------------------------------------

void VehicleProps::RemovingWithTraffic(float damageAfterThrow) {
    collisionDamageAfterThrow = damageAfterThrow;
    if (Collider* c = physicCollider.Get()) c->SetEnabled(false);
    isTakenPlayer = true;
    if (Rigidbody* own = body.Get()) own->SetIsKinematic(true);
}

// The refilled ram time only counts down once the car is activated, since Update returns before
// the timer otherwise.
void VehicleProps::ReturningInTraffic() {
    if (Collider* c = physicCollider.Get()) c->SetEnabled(true);
    isTakenPlayer = false;
    if (Rigidbody* own = body.Get()) own->SetIsKinematic(false);
    wasThrownByPlayer = true;
    moveTimer = moveTime;
}

// --- Aim and pointer --------------------------------------------------------------------------

void VehicleProps::SetTargeted(bool value) {
    if (BarsController* bars = barsController.Get()) bars->IsObjectFocused = value;
    BaseDestructibleProps::SetTargeted(value);
}

// Quest pointers aim at the canvas when there is one, otherwise at the car itself.
Transform* VehicleProps::GetPointerAnchor() const {
    const BotCanvas* canvas = botCanvas.Get();
    return canvas ? &canvas->transform() : &transform();
}

// --- Telekinesis ------------------------------------------------------------------------------

void VehicleProps::SetFullResistance() {
    resistance.SetFull(telekinesisResistance, entityLevel, telekinesisTimeRecover);
}

void VehicleProps::DisableDragging() {
    SetOutlineVisible(false);
    SetFullResistance();
}

// Any wear this frame brings up the outline, so the player sees the pull working before the car
// can be dragged.
void VehicleProps::UpdateTelekinesisResistance() {
    const float rate = TelekineticPropHold::WearRate(Hero(), gameController.Get());
    const auto wear = resistance.Update(telekinesisResistance, telekinesisTimeRecover, rate, Time::deltaTime());
    if (wear != TelekinesisResistance::Wear::None) SetOutlineVisible(true);
}

void VehicleProps::StartDragging(Rigidbody* dragBody) {
    if (!resistance.canBeDragged) return;
    if (!gameController || !gameUIController) SystemsManager::InjectSystemsTo(this);
    // A hero at Telekinesis level 2 cannot drag a level 3 car; equal levels are enough. The
    // refusal text waits for combatTextDelay to run out, so repeated attempts do not stack it.
    if (HeroLevel(MagicSchool::Telekinesis) < entityLevel) {
        if (combatTextDelay <= 0)
            ShowRefusal(LevelRequiredText(MagicSchool::Telekinesis, entityLevel), transform().position(), false);
        return;
    }
    // With this option the spring is tied to the hero's own body and the body passed in is
    // ignored.
    if (jointAnchorInPlayer) {
        PlayerController* hero = Hero();
        dragBody = hero ? hero->GetComponent<Rigidbody>() : nullptr;
    }
    if (!body || !dragBody) return;
    DragJoint{HipsJointForce, JointDamper, {}, {}}.Attach(gameObject(), joint, *dragBody);
    resistance.currentTelekinesisTimeRecover = telekinesisTimeRecover;
    if (Rigidbody* own = body.Get())
        if (own->isKinematic()) own->SetIsKinematic(false);
    if (Rotator* rotator = GetComponent<Rotator>()) rotator->SetEnabled(false);
    if (FloatingItem* floating = GetComponent<FloatingItem>()) floating->SetEnabled(false);
    LeaveLane();
    SetOutlineVisible(true);
}

// Common end of dragging, pulling and forced movement: the header routes all three end calls here.
void VehicleProps::Release() {
    TelekineticPropHold::Release(body.Get(), joint, DefaultAngularDrag);
    resistance.currentTelekinesisTimeRecover = 0.0f;
    SetTargeted(false);
    SetOutlineVisible(false);
}

// Unlike Pull and Push, this neither checks canBeDragged nor leaves the lane.
void VehicleProps::ForcedMoveTo(const Vector3& position) {
    TelekineticPropHold::ForcedMove(body.Get(), position, ForcedMovementAngularDrag);
}

void VehicleProps::Pull(float pullForce, const Vector3& pullPosition, bool) {
    Rigidbody* own = body.Get();
    if (!resistance.canBeDragged || !own) return;
    LeaveLane();
    TelekineticPropHold::Pull(*own, transform().position(), pullPosition, pullForce, ForcedMovementAngularDrag);
}

// The damage and debuff arguments are ignored; a push only moves the car. With pushCoef 0.5 a
// force of 400 acts as 200.
void VehicleProps::Push(float force, const Vector3& explosionPosition, float explosionRadius, float,
                        float upwardsModifier, DebuffInfo*) {
    Rigidbody* own = body.Get();
    if (!resistance.canBeDragged || !own) return;
    LeaveLane();
    own->AddExplosionForce(pushCoef * force, explosionPosition, explosionRadius, upwardsModifier);
}

void VehicleProps::PushFromPlayer(float pushForce, float) {
    Rigidbody* own = body.Get();
    if (!resistance.canBeDragged || !own) return;
    LeaveLane();
    resistance.currentTelekinesisTimeRecover = 0.0f;
    PlayerController* hero = Hero();
    const Vector3 forward = hero ? hero->GetTransform()->forward() : transform().forward();
    // An impulse changes velocity by its size over the mass: pushForce 20 with pushCoef 0.5 gives
    // 10, which adds 2 m/s to a 5 kg body.
    own->AddForce(forward * (pushForce * pushCoef), ForceMode::Impulse);
}

// The outline is built on the first show and then only switched, so hiding one that was never
// built does nothing.
void VehicleProps::SetOutlineVisible(bool visible) {
    GameObject* outline = draggingOutlineVisual.Get();
    if (!outline) {
        if (!visible) return;
        // Looked up before the outline exists, so the search cannot return the outline's own mesh.
        // Without a mesh no outline is made.
        const MeshFilter* source = GetComponentInChildren<MeshFilter>();
        if (!source) return;
        GameObject& made = GameObject::Create(gameObject().name() + " Outline", &transform());
        made.transform().SetPositionAndRotation(transform().position(), transform().rotation());
        made.AddComponent<MeshFilter>().SetSharedMesh(source->sharedMesh());
        made.AddComponent<MeshRenderer>().SetSharedMaterial(telekinesisDraggingOutlineMaterial);
        draggingOutlineVisual = Ref<GameObject>(&made);
        outline = &made;
    }
    outline->SetActive(visible);
}

}  // namespace sky
