#pragma once
// The block of ice the frost spell grows on the ground: it rises and swells
// while the spell is held, stands for 10 s after its last growth, melts
// under fire and shatters into fragments that sink away. Also the frozen
// look of a frost debuff (a template its host instantiates and shatters) and
// the base of breakable glass. It resists every school but Fire, carries no
// debuffs, and telekinesis lifts it with its own simpler resistance: worn
// down, it stays draggable for its recovery time, held or not.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "hero/ITelekinetic.h"

namespace sky {

class Collider;
class PlayerController;
class Rigidbody;
class SpringJoint;
class TelekinesisResistCanvas;

class IceCube : public MonoBehaviour, public virtual ITelekinetic {
public:
    static void Describe(TypeBuilder<IceCube>& t);

    static constexpr float StartScale = 1.5f;
    static constexpr float EndScale = 1.65f;
    static constexpr float DefaultAngularDrag = 1.0f;
    static constexpr float ForcedMovementAngularDrag = 30.0f;
    static constexpr float HipsJointForce = 1000.0f;
    static constexpr const char* FireballName = "FireBall";

    Ref<GameObject> mainPart;           // the whole block, shown until it shatters
    std::vector<Ref<Rigidbody>> parts;  // fragments, hidden until it shatters
    float explosionForce = 40.0f;
    float destroyTime = 10.0f;   // s from the shatter to the object's end
    float meltingSpeed = 0.1f;   // growth lost per point of fire damage
    bool notDraggable = false;
    float telekinesisResistance = 0.0f;
    float telekinesisTimeRecover = 0.0f;  // s a worn-down block stays draggable
    Ref<TelekinesisResistCanvas> telekinesisResistCanvas;

    // --- Own operations -------------------------------------------------------
    // One growth step at progress p (0..1 over the spell's reload); a lower
    // p than reached so far does nothing.
    void ProcessAppearanceFromZero(float p);
    void EndAppearance() {}
    // Shatters the block once: main part off, fragments thrown, the hero
    // told, the object removed after destroyTime while the fragments sink.
    virtual void Explode();
    // Destroys the whole object (run by the delayed call of that name).
    void RemoveFromScene();
    float GetGrowthProgress() const { return growthProgress; }
    bool IsShattered() const { return shattered; }

    // --- Hit contract -----------------------------------------------------------
    std::vector<Ref<DebuffInfo>> GetDebuffs() const override { return {}; }
    bool HasMagicResist(MagicSchool magicSchool) override { return magicSchool != MagicSchool::Fire; }
    void ApplyDebuff(DebuffInfo*) override {}
    void RemoveDebuff(DebuffInfo*, bool) override {}
    bool HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>& debuffInfos) const override;
    void ClearAllDebuffs() override {}
    bool HasDebuff(MagicSchool, Ref<DebuffInfo>& debuffInfo) const override;
    // Fire melts a grown block; at no growth left it shatters.
    void GetDamage(float amount, MagicSchool magicSchool, bool isPeriodical) override;
    void Heal(float) override {}
    bool IsDead() const override { return false; }
    bool IsInStealth() const override { return false; }
    void Die() override;
    Transform* GetTransform() const override { return &transform(); }
    void SetTargeted(bool) override {}
    Transform* GetHitPivot() const override { return &transform(); }
    int GetEntityLevel() const override { return 1; }
    void ScalePower(float) override {}

    // --- Telekinesis ------------------------------------------------------------
    void ForcedMoveTo(const Vector3& position) override;
    void StopForcedMovement() override { Release(); }
    void Pull(float pullForce, const Vector3& pullPosition, bool isLevitating) override;
    void EndPulling() override { Release(); }
    void Push(float explosionForce, const Vector3& explosionPosition, float explosionRadius, float damage,
              float upwardsModifier, DebuffInfo* debuff) override;
    void PushFromPlayer(float pushForce, float damage) override;
    void StartDragging(Rigidbody* dragBody) override;
    void EndDragging() override;
    void DisableDragging() override;
    bool IsDraggable() const override { return canBeDragged; }
    int GetTelekineticWeight() const override { return 10; }
    // Without upgrade, level or outline: the hero's telekinesis damage per second.
    void UpdateTelekinesisResistance() override;
    void ReduceTelekinesisResistance(float) override {}

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // The shatter; `tellHero` is false for glass.
    void Shatter(bool tellHero);
    // Enabled: start pose kept, body kinematic, main part on, fragments off.
    void ResetPose();

    Vector3 initScale = Vector3::one();
    float timeToExplode = 0.0f;  // countdown to the automatic shatter; 0: none
    float growthProgress = 0.0f;
    Ref<SpringJoint> joint;
    Ref<Rigidbody> body;
    std::vector<Ref<Collider>> mainColliders;
    Ref<PlayerController> player;
    Ref<Transform> playerTransform;
    Vector3 initPos;
    bool canBeDragged = true;
    float currentTelekinesisResistance = 0.0f;
    float currentTelekinesisTimeRecover = 0.0f;  // s spent draggable
    bool isTelekinesisResistCanvasActive = false;
    bool shattered = false;

private:
    // Draggable, not notDraggable, with a body.
    Rigidbody* MovableBody() const;
    void Release();
    void StopBody();
    void SetUndraggable();
    void ShowScale();
};

}  // namespace sky
