#pragma once
// The car of the city: a destructible prop that a traffic lane drives, that
// telekinesis and the hero's heavy throw can move, and that, once broken
// (health out, or the road ahead blocked for more than TimeToAggro s),
// turns once toward a bot in front, rams forward for moveTime s hitting bots
// and props it touches, then explodes. A registered level entity (quest
// pointers find it by type); its death is reported as a destroyed vehicle.
//
// A car dies once: later Die calls (two collisions, the ram's end and the
// lane's end in one frame) do nothing until ResetProps, which also clears
// the lift, throw and ram state and turns the collider back on.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Material.h"
#include "framework/ParticlePooledObject.h"
#include "hero/ITelekinetic.h"
#include "hero/TelekinesisResistance.h"
#include "world/BaseDestructibleProps.h"
#include "world/IEntity.h"

namespace sky {

class BarsController;
class BotCanvas;
class Collider;
class Collision;
class DestroyedPartsThrower;
class ILevelEntitiesManager;
class PlayerController;
class Rigidbody;
class SpringJoint;
class TrafficRoute;
class VehicleSensor;

class VehicleProps : public BaseDestructibleProps, public virtual ITelekinetic, public IEntity {
public:
    static void Describe(TypeBuilder<VehicleProps>& t);

    static constexpr float DefaultAngularDrag = 1.0f;
    static constexpr float ForcedMovementAngularDrag = 30.0f;
    static constexpr float HipsJointForce = 1000.0f;
    static constexpr float JointDamper = 100.0f;
    static constexpr float TimeToAggro = 10.0f;      // s of blocked road before the car breaks
    static constexpr float MaxFrontAngle = 30.0f;    // half-angle of the front cone, degrees
    static constexpr float MaxRamTurn = 10.0f;       // degrees of the one turn toward the bot

    // --- Authored -------------------------------------------------------------------
    PrefabTemplate<ParticlePooledObject> explosion;  // pooled under its template's name
    float speed = 10.0f;   // ram speed along the car's forward, m/s
    float moveTime = 5.0f;  // ram duration, s
    int damage = 100;       // contact damage during the ram and after a throw
    int telekineticWeight = 10;
    float pushCoef = 1.0f;
    bool jointAnchorInPlayer = false;
    float telekinesisResistance = 0.0f;   // per entity level; 0: always draggable
    float telekinesisTimeRecover = 0.0f;  // s after a release until the resistance is back
    Ref<BotCanvas> botCanvas;
    Ref<BarsController> barsController;
    std::shared_ptr<Material> telekinesisDraggingOutlineMaterial;
    Ref<DestroyedPartsThrower> destroyedPartsThrower;

    // --- Lane and sensor ---------------------------------------------------------------
    void SetTrafficRoute(TrafficRoute* route);
    void SetVehicleSensor(VehicleSensor* value);
    TrafficRoute* GetTrafficRoute() const { return trafficRoute.Get(); }
    bool IsObstacleAhead() const { return isObstacleForward; }

    // --- Heavy throw -------------------------------------------------------------------
    // Lifted: keeps the damage each later collision costs the car, collider
    // off, taken by the hero, kinematic.
    virtual void RemovingWithTraffic(float damageAfterThrow);
    // Let go: collider on, no longer taken, non-kinematic, thrown, ram time full.
    virtual void ReturningInTraffic();

    // --- State (tests, benchmarks) -------------------------------------------------------
    float MoveTimer() const { return moveTimer; }
    float StayTimer() const { return stayTimer; }
    bool IsTakenPlayer() const { return isTakenPlayer; }
    bool WasThrownByPlayer() const { return wasThrownByPlayer; }
    bool HasDied() const { return died; }
    PatrollingBot* BotInFront() const { return botInFront.Get(); }
    SpringJoint* GetJoint() const { return joint.Get(); }
    const TelekinesisResistance& Resistance() const { return resistance; }

    // --- Prop core overrides -----------------------------------------------------------
    void ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) override;
    using BaseDestructibleProps::GetDamage;
    void GetDamage(float damage, MagicSchool magicSchool, bool isPeriodical) override;
    void Die() override;
    void SetTargeted(bool value) override;
    void TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) override;
    Transform* GetTransform() const override { return &transform(); }

    // --- Telekinesis -----------------------------------------------------------------
    void ForcedMoveTo(const Vector3& position) override;
    void StopForcedMovement() override { Release(); }
    void Pull(float pullForce, const Vector3& pullPosition, bool isLevitating) override;
    void EndPulling() override { Release(); }
    void Push(float explosionForce, const Vector3& explosionPosition, float explosionRadius, float damage,
              float upwardsModifier, DebuffInfo* debuff) override;
    void PushFromPlayer(float pushForce, float damage) override;
    void StartDragging(Rigidbody* dragBody) override;
    void EndDragging() override { Release(); }
    void DisableDragging() override;
    bool IsDraggable() const override { return resistance.canBeDragged; }
    int GetTelekineticWeight() const override { return telekineticWeight; }
    void UpdateTelekinesisResistance() override;
    void ReduceTelekinesisResistance(float f) override { resistance.currentTelekinesisResistance -= f; }

    // --- Level entity ----------------------------------------------------------------
    void SetVisibleForPlayer(bool visible) override { BaseDestructibleProps::SetVisibleForPlayer(visible); }
    bool IsVisibleForPlayer() const override { return BaseDestructibleProps::IsVisibleForPlayer(); }
    Transform* GetPointerAnchor() const override;
    std::string GetEntityName() const override { return BaseDestructibleProps::GetEntityName(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    // A collision after a throw with the other side's object.
    void OnThrownCollision(GameObject* other);
    void LeaveLane();
    void Release();
    void SetOutlineVisible(bool visible);
    void SetFullResistance();
    void RefreshBar();
    void HitWithDebuffs(IHittable& target);
    PlayerController* Hero();

    Ref<ILevelEntitiesManager> levelEntitiesManager;
    int bulletLayer = -1;
    float moveTimer = 0.0f;
    Ref<PatrollingBot> botInFront;
    Ref<SpringJoint> joint;
    Ref<Rigidbody> body;
    Ref<PlayerController> player;
    Ref<TrafficRoute> trafficRoute;
    bool isTakenPlayer = false;
    bool wasThrownByPlayer = false;
    Ref<Collider> physicCollider;
    float collisionDamageAfterThrow = 0.0f;
    Ref<VehicleSensor> sensor;
    bool isObstacleForward = false;
    float stayTimer = 0.0f;
    TelekinesisResistance resistance;
    bool isTelekinesisResistCanvasActive = false;
    Ref<GameObject> draggingOutlineVisual;
    bool died = false;
};

}  // namespace sky
