#pragma once
// The physical body of a bot: jointed rigid bodies from the hips down, shown
// in place of the animated model while the bot is knocked down, grabbed,
// pulled, pushed or dead. It keeps the rest pose of every bone, puts the
// bones back into it, switches gravity, grabs the body for telekinesis and
// ties it to the drag body with a spring, takes pushes and explosions on the
// hips, and tells whether there is room to stand up. Every force goes to
// the hips.
#include <array>
#include <utility>
#include <vector>

#include "bots/BoneState.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace sky {

class ActiveRagdoll;
class Rigidbody;
class SpringJoint;
class Transform;

class RagDoll : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<RagDoll>& t);

    static constexpr float DefaultAngularDrag = 1.0f;
    static constexpr float ForcedMovementAngularDrag = 30.0f;
    static constexpr float HipsJointForce = 1000.0f;
    static constexpr int BoxCastLength = 2;
    static constexpr Vector3 BoxCastSize = Vector3(0.2f, 0.1f, 0.1f);  // half extents
    static constexpr int CastBufferSize = 15;

    Ref<Rigidbody> hips;             // the root bone (authored)
    Ref<GameObject> visual;          // the visible mesh object (authored)
    Ref<ActiveRagdoll> activeRagdoll;  // the web-movement driver, or none

    GameObject* Visual() const { return visual.Get(); }
    Transform* HipsTransform() const;
    // The hips' transform, or null without hips.
    Transform* TransformRagdoll() const;
    bool IsValid() const { return static_cast<bool>(hips); }

    // Velocities of every stored bone zeroed; unless onlyVelocities, every
    // bone back in its rest pose too.
    virtual void ResetBones(bool onlyVelocities);
    virtual void SetGravityState(bool enabled);
    // Gravity of the hips alone: off while levitating.
    virtual void SetLevitating(bool levitating);
    // Gravity off for all bones, the hips stopped and stiffened.
    virtual void Grab();
    // Gravity back, the hips' angular drag back, the drag joint gone.
    virtual void Release();
    // The hips moved kinematically to the position.
    virtual void ForcedMoveTo(const Vector3& pos);
    virtual void JoinToDragBody(Rigidbody* dragBody);
    virtual void AddForce(const Vector3& force);
    // An impulse on the hips away from the explosion, measured from the
    // ragdoll's root with one unit of up added; nothing for a radius of 0
    // or less.
    virtual void AddExplosionForce(float force, const Vector3& position, float explosionRadius,
                                   float upwardsModifier);
    virtual void Push(const Vector3& direction, float power);
    // Speed of the hips, m/s.
    virtual float GetVelocity() const;
    // A box cast up from the hips meets no solid collider outside the ragdoll.
    virtual bool IsHaveSpaceForStandUp();
    virtual void ActivateMovement();
    virtual void DeactivateMovement();

    const std::vector<std::pair<Ref<Rigidbody>, BoneState>>& InitBonesStates() const { return initBonesStates; }
    SpringJoint* HipsJoint() const { return hipsJoint.Get(); }
    float InitDistToDragger() const { return initDistToDragger; }

protected:
    // The rest pose, taken when the body first wakes, before any physics step.
    void Awake() override;
    // The drag joint's slack eases toward 1 - initDistToDragger.
    void FixedUpdate() override;

    std::array<RaycastHit, CastBufferSize> castResults;
    std::vector<std::pair<Ref<Rigidbody>, BoneState>> initBonesStates;  // the hips and every body below
    Ref<SpringJoint> hipsJoint;
    float initDistToDragger = 0.0f;
};

}  // namespace sky
