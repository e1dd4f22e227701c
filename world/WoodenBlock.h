#pragma once
// A telekinetic wooden block: a destructible prop that telekinesis can grab
// on a spring joint, drag, pull and push, and the web can pull. A fire death
// burns it (burn material, animators, then a darkening or shrinking death
// animation, after which it switches off); any other death scatters debris
// and switches it off at once. Its destruction also counts as an
// interaction. The hero's telekinetic activator enables it as the hero comes
// near; it disables itself when a pull on it ends (only an enabled block
// runs its frame step).
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "hero/ITelekinetic.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

class Animator;
class BotCanvas;
class DestroyedPartsThrower;
class PlayerController;
class Rigidbody;
class SpringJoint;

class WoodenBlock : public BaseDestructibleProps, public virtual ITelekinetic {
public:
    static void Describe(TypeBuilder<WoodenBlock>& t);

    static constexpr float DefaultAngularDrag = 1.0f;
    static constexpr float ForcedMovementAngularDrag = 30.0f;
    static constexpr float HipsJointForce = 1000.0f;  // spring of the drag joint
    static constexpr float JointDamper = 50.0f;

    std::vector<Ref<MeshRenderer>> burnParts;  // take the burn material, or darken
    std::vector<Ref<Animator>> burnAnimators;  // switched on by a fire death
    std::shared_ptr<Material> burnMaterial;
    float deathTime = 1.0f;  // s of the death animation
    bool notDraggable = false;
    Ref<BotCanvas> canvas;
    std::shared_ptr<Material> telekinesisDraggingOutlineMaterial;
    bool isStaticObject = true;  // reported to telekinesis as not draggable
    Ref<DestroyedPartsThrower> destroyedPartsThrower;

    // Keeps the hero's transform for pushes from the hero.
    virtual void SetPlayerController(PlayerController* playerController);
    // Joint gone, angular drag back, outline hidden (when it may be moved).
    void Release();
    bool IsDeathAnimationRunning() const { return dying; }
    SpringJoint* GetJoint() const { return joint.Get(); }
    GameObject* GetOutline() const { return draggingOutlineVisual.Get(); }

    // --- Hit contract -----------------------------------------------------------
    using BaseDestructibleProps::GetDamage;
    // Ignored for 0 or less and once dead; the death by fire or otherwise.
    void GetDamage(float damage, MagicSchool magicSchool, bool isPeriodical) override;

    // --- Telekinesis ------------------------------------------------------------
    void ForcedMoveTo(const Vector3& position) override;
    void StopForcedMovement() override { Release(); }
    // Enables the block first, whatever else happens.
    void Pull(float pullForce, const Vector3& pullPosition, bool isLevitating) override;
    // Disables the block, then releases it.
    void EndPulling() override;
    void Push(float explosionForce, const Vector3& explosionPosition, float explosionRadius, float damage,
              float upwardsModifier, DebuffInfo* debuff) override;
    void PushFromPlayer(float pushForce, float damage) override;
    // Level-gated on Telekinesis; does not test isStaticObject.
    void StartDragging(Rigidbody* dragBody) override;
    void EndDragging() override { Release(); }
    // Until the next start step.
    void DisableDragging() override { canBeDragged = false; }
    bool IsDraggable() const override { return canBeDragged && !isStaticObject; }
    int GetTelekineticWeight() const override { return 1; }
    void ReduceTelekinesisResistance(float) override {}

protected:
    void Start() override;

    // canBeDragged, not notDraggable, with a body: the body; else null.
    Rigidbody* MovableBody() const;
    void SetOutlineVisible(bool visible);
    Routine DeathAnimation();

    Ref<SpringJoint> joint;
    Ref<Rigidbody> body;
    Ref<Transform> playerTransform;
    bool canBeDragged = true;
    Ref<GameObject> draggingOutlineVisual;
    bool dying = false;
};

}  // namespace sky
