#pragma once
// The hostage wheel: a bound bot turns on a wheel. Pressing the floor button
// slows the wheel (and overrides grabbing); grabbing it by telekinesis speeds
// it up, letting go returns it to its normal speed. Below minSpeedForRelease
// the hostage is released; above maxSpeedForRelease, or dead, it is released
// and thrown off. Of the hit and telekinesis contracts only grabbing and
// letting go have an effect; aim and debuff callers get an empty list and
// the wheel's own transform.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/ITelekinetic.h"

namespace sky {

class Collider;
class FloorButton;
class GameObject;
class IQuestsManager;
class PatrollingBot;
class WheelRotator;

class RotatingWheelController : public MonoBehaviour, public virtual ITelekinetic {
public:
    static void Describe(TypeBuilder<RotatingWheelController>& t);

    Ref<Collider> wheelCollider;
    Ref<PatrollingBot> hostage;
    Ref<WheelRotator> rotator;
    Ref<FloorButton> floorButton;
    std::vector<Ref<GameObject>> stuff;
    float force = 0.0f;
    float radius = 0.0f;
    float slowRotationSpeed = 0.0f;
    float normalRotationSpeed = 0.0f;
    float fastRotationSpeed = 0.0f;
    float accelerationRate = 0.0f;
    float slowingDownRate = 0.0f;
    float minSpeedForRelease = 0.0f;
    float maxSpeedForRelease = 0.0f;

    void SetNormalWheelSpeed();
    void AccelerateWheel();
    void StopWheel();
    bool IsHostReleased() const { return isHostReleased; }

    // --- ITelekinetic ---
    void ForcedMoveTo(const Vector3&) override {}
    void StopForcedMovement() override {}
    void Pull(float, const Vector3&, bool) override {}
    void EndPulling() override {}
    void Push(float, const Vector3&, float, float, float, DebuffInfo*) override {}
    void PushFromPlayer(float, float) override {}
    void StartDragging(Rigidbody*) override { AccelerateWheel(); }
    void EndDragging() override { SetNormalWheelSpeed(); }
    void DisableDragging() override {}
    bool IsDraggable() const override { return true; }
    int GetTelekineticWeight() const override { return 0; }
    void ReduceTelekinesisResistance(float) override {}

    // --- IHittable ---
    std::vector<Ref<DebuffInfo>> GetDebuffs() const override { return {}; }
    bool HasMagicResist(MagicSchool) override { return false; }
    void ApplyDebuff(DebuffInfo*) override {}
    void RemoveDebuff(DebuffInfo*, bool) override {}
    bool HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>&) const override { return false; }
    void ClearAllDebuffs() override {}
    bool HasDebuff(MagicSchool, Ref<DebuffInfo>&) const override { return false; }
    void GetDamage(float, MagicSchool, bool) override {}
    void Heal(float) override {}
    bool IsDead() const override { return false; }
    bool IsInStealth() const override { return false; }
    void Die() override {}
    Transform* GetTransform() const override { return &transform(); }
    void SetTargeted(bool) override {}
    Transform* GetHitPivot() const override { return &transform(); }
    int GetEntityLevel() const override { return 0; }
    void ScalePower(float) override {}

protected:
    void Start() override;
    void Update() override;
    void Release();
    void Throw();

    Ref<IQuestsManager> questsManager;
    bool isHostReleased = false;
    bool isFloorButtonPushed = false;
};

}  // namespace sky
