#pragma once
// The brute-punch rig's alternative fire: with a draggable body (not a bot)
// on the aim ray within DistanceForTargetThrow, a shot lifts it toward the
// point between the hands each physics step; a held vehicle leaves its
// traffic while held and is hurled forward on release, any other body is
// simply let go.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/AlternativeWeaponHelper.h"

namespace sky {

class ITelekinetic;
class Transform;
class VehicleProps;

class HulkAlternativeWeapon : public AlternativeWeaponHelper {
public:
    static void Describe(TypeBuilder<HulkAlternativeWeapon>& t);

    static constexpr float GrabSpeed = 50.0f;
    static constexpr float PowerThrow = 3000.0f;
    static constexpr float DistanceForTargetThrow = 10.0f;
    static constexpr float DamageAfterThrow = 1.5f;

    Ref<Transform> pivotPointHands;  // the point between the hands

    void ActivateAlternativeAction() override;
    void DeactivateAlternativeAction() override;
    bool IsAlternativeFireReady() const override;

    Transform* GetTransformToThrow() const { return transformToThrow.Get(); }
    VehicleProps* GetCurrentCarToThrow() const { return currentCarToThrow.Get(); }

protected:
    void FixedUpdate() override;

    Ref<ITelekinetic> telekinetic;
    Ref<VehicleProps> currentCarToThrow;
    Ref<Transform> transformToThrow;
};

}  // namespace sky
