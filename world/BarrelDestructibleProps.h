#pragma once
// The explosive barrel: a destructible prop the hero can also move. It
// resists telekinesis until the spell has worn its resistance down, then
// hangs on a spring joint and can be dragged, pulled, pushed and kicked. It
// explodes once, when its health runs out or when it strikes something on
// `collisionMask` faster than `neededVelocityToExplode` (the bodies' speed
// just before the contact): bots around it are pushed with its damage and
// debuff, structure parts and cars pushed, the nearest magic switch of the
// debuff's school charged, glass panes shattered and debris thrown; the
// barrel removes itself once the explosion effect has played (never pooled,
// no loot). While enabled it is a level entity; hidden by its own
// `isVisible` it stays listed, so the hero's stealth can reveal it.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "hero/ITelekinetic.h"
#include "hero/TelekinesisResistance.h"
#include "world/BaseDestructibleProps.h"
#include "world/IEntity.h"

namespace sky {

class BarsController;
class BotCanvas;
class Collision;
class DestroyedPartsThrower;
class ILevelEntitiesManager;
class ParticleSystem;
class PlayerController;
class Rigidbody;
class SpringJoint;

class BarrelDestructibleProps : public BaseDestructibleProps, public virtual ITelekinetic, public IEntity {
public:
    static void Describe(TypeBuilder<BarrelDestructibleProps>& t);

    static constexpr float DefaultAngularDrag = 1.0f;
    static constexpr float ForcedMovementAngularDrag = 30.0f;
    static constexpr float HipsJointForce = 500.0f;
    static constexpr float JointDamper = 100.0f;
    static constexpr float JointMinDistance = 0.1f;
    static constexpr float JointMaxDistance = 0.2f;
    static constexpr float UpwardsModifier = 3.0f;  // of every explosion push
    static constexpr float SwitchSearchArc = 360.0f;

    Ref<ParticleSystem> explosion;      // inactive until the explosion; its duration sets the removal
    Ref<GameObject> barrelVisual;       // the visible body, a mesh renderer on its root
    float neededVelocityToExplode = 5.0f;  // m/s
    float explosionForce = 50.0f;
    float explosionDamage = 100.0f;        // to each bot around
    float explosionDamageToProps = 200.0f;  // to the nearest magic switch
    LayerMask collisionMask;  // layers that set it off on impact; also searched for glass
    Ref<DebuffInfo> debuffInfo;  // given to the bots; its school picks the switch
    Ref<BotCanvas> botCanvas;
    float pushCoef = 1.0f;  // of pushes, pulls excepted
    int telekineticWeight = 1;
    float telekinesisResistance = 0.0f;   // per entity level; 0: none
    float telekinesisTimeRecover = 0.0f;  // s after a release, push or kick until it is back
    Ref<BarsController> barsController;
    std::shared_ptr<Material> telekinesisDraggingOutlineMaterial;
    Ref<DestroyedPartsThrower> destroyedPartsThrower;

    // The hero's kick: wears the damage off the resistance, restarts the
    // recovery, takes the damage (school None) and gets the impulse along the
    // hero's forward, draggable or not.
    virtual void KickFromPlayer(float pushForce, float damage);
    // An object counts when its layer's bit is in collisionMask.
    bool IsObjectCollidable(const GameObject& other) const;

    const TelekinesisResistance& Resistance() const { return resistance; }
    float ExplosionTimer() const { return explosionTimer; }
    SpringJoint* GetJoint() const { return joint.Get(); }
    GameObject* GetOutline() const { return draggingOutlineVisual.Get(); }

    // --- Hit contract -----------------------------------------------------------
    using BaseDestructibleProps::GetDamage;
    void GetDamage(float damage, MagicSchool magicSchool, bool isPeriodical) override;
    void Die() override;
    void SetTargeted(bool value) override;
    void ActivateProps() override;
    void TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) override;
    void TryHitExplodables(const std::vector<Ref<ExplodableProps>>& explodables) override;
    void TryHitVehicles(const std::vector<Ref<VehicleProps>>& vehicles) override;
    void Destruct() override;
    Transform* GetTransform() const override { return &transform(); }

    // --- Telekinesis ------------------------------------------------------------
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

    // --- Level entity -------------------------------------------------------------
    void SetVisibleForPlayer(bool visible) override { BaseDestructibleProps::SetVisibleForPlayer(visible); }
    bool IsVisibleForPlayer() const override { return BaseDestructibleProps::IsVisibleForPlayer(); }
    Transform* GetPointerAnchor() const override;
    std::string GetEntityName() const override { return BaseDestructibleProps::GetEntityName(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;

    // Joint gone, angular drag back, recovery from 0, highlight and outline off.
    void Release();
    void SetOutlineVisible(bool visible);
    void SetFullResistance();
    PlayerController* Hero();
    Vector3 HeroForward();

    Ref<ILevelEntitiesManager> levelEntitiesManager;
    float explosionTimer = 0.0f;  // s until the barrel removes itself
    Ref<SpringJoint> joint;
    Ref<Rigidbody> body;
    Ref<PlayerController> playerController;
    TelekinesisResistance resistance;
    bool isTelekinesisResistCanvasActive = false;
    Ref<GameObject> draggingOutlineVisual;
};

}  // namespace sky
