#pragma once
// A carried quest item: a level entity the hero picks up by touching it,
// carries in the hands of its current spell rig and hands over at a
// delivery spot (HoldableObjectHolder). A hit makes the hero drop it in
// front of itself; then, with restoreToInitialPlace, it goes back to where
// it was placed after restoreToInitialPlaceTime. Telekinesis can drag a
// lying item but never throws it; the web launches it to the hero along a
// curve. Once delivered it can no longer be used. The hit contract is inert.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "flow/ILootObject.h"
#include "hero/ITelekinetic.h"
#include "world/LevelEntityBase.h"

namespace sky {

class Rigidbody;
class SpringJoint;

class HoldableObject : public LevelEntityBase, public virtual ITelekinetic, public ILootObject {
public:
    static void Describe(TypeBuilder<HoldableObject>& t);

    static constexpr float HipsJointForce = 500.0f;
    static constexpr float JointDamper = 100.0f;
    static constexpr float JointMinDistance = 0.1f;
    static constexpr float JointMaxDistance = 0.2f;

    Ref<Rigidbody> rigidBody;  // kinematic except while dragged
    // Switched off while carried or delivered, on when thrown out. Never the
    // item's own object.
    std::vector<Ref<Behaviour>> behaviours;
    std::vector<Ref<GameObject>> gameObjects;
    bool restoreToInitialPlace = false;
    float restoreToInitialPlaceTime = 0.0f;
    float flyTime = 0.3f;
    float flyHeight = 2.0f;
    float dropPosOffsetY = 0.0f;

    bool AllowedToUse() const { return allowedToUse; }
    void SetAllowedToUse(bool value) { allowedToUse = value; }
    bool AllowToRestore() const { return allowToRestore; }
    // Writing false also restarts the return countdown.
    void SetAllowToRestore(bool value);
    void ResetTimer() { timer = restoreToInitialPlaceTime; }
    float RestoreTimer() const { return timer; }
    // Release first, then the listed behaviours and objects on or off.
    void SetComponentsEnabled(bool enabled);
    // Ends a launch flight, makes the body kinematic and drops the drag joint.
    void Release();

    // --- Launch contract ----------------------------------------------------
    // Flies along a curve flyHeight above the middle of the path to
    // dropPosOffsetY above the point.
    void Launch(const Vector3& to) override;

    // --- Telekinesis contract -------------------------------------------------
    void ForcedMoveTo(const Vector3&) override {}
    void StopForcedMovement() override {}
    void Pull(float, const Vector3&, bool) override {}
    void EndPulling() override {}
    void Push(float, const Vector3&, float, float, float, DebuffInfo*) override {}
    void PushFromPlayer(float, float) override {}
    void StartDragging(Rigidbody* dragBody) override;
    void EndDragging() override { Release(); }
    void DisableDragging() override { allowedToUse = false; }
    bool IsDraggable() const override { return allowedToUse; }
    int GetTelekineticWeight() const override { return 0; }
    void ReduceTelekinesisResistance(float) override {}

    // --- Hit contract -----------------------------------------------------------
    std::vector<Ref<DebuffInfo>> GetDebuffs() const override { return {}; }
    bool HasMagicResist(MagicSchool) override { return false; }
    void ApplyDebuff(DebuffInfo*) override {}
    void RemoveDebuff(DebuffInfo*, bool) override {}
    bool HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>& debuffInfos) const override {
        debuffInfos.clear();
        return false;
    }
    void ClearAllDebuffs() override {}
    bool HasDebuff(MagicSchool, Ref<DebuffInfo>& debuffInfo) const override {
        debuffInfo = Ref<DebuffInfo>();
        return false;
    }
    void GetDamage(float, MagicSchool, bool) override {}
    void Heal(float) override {}
    bool IsDead() const override { return false; }
    bool IsInStealth() const override { return false; }
    void Die() override {}
    Transform* GetTransform() const override { return LevelEntityBase::GetTransform(); }
    void SetTargeted(bool) override {}
    Transform* GetHitPivot() const override { return nullptr; }
    int GetEntityLevel() const override { return 0; }
    void ScalePower(float) override {}

protected:
    // Records where it was placed in the level.
    void Awake() override;
    // The return countdown.
    void Update() override;

    Routine LaunchFlight(Vector3 to);
    void RestoreToInitialPlace();

    bool allowToRestore = false;
    float timer = 0.0f;
    Ref<Transform> initialParentTransform;
    Vector3 initialLocalPosition;
    Quaternion initialLocalRotation;
    Vector3 initialLocalScale = Vector3::one();
    Ref<SpringJoint> joint;
    bool allowedToUse = true;
    RoutineHandle flight;
};

}  // namespace sky
