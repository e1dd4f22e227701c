/*
 * Finds a heavy body in front of the hero, carries it at the hands and lets it go.
 * IsAlternativeFireReady only asks; ActivateAlternativeAction repeats the search and stores the
 * body's transform and, for a vehicle, the car. FixedUpdate acts as long as that transform is set,
 * and DeactivateAlternativeAction clears both, which ends the carrying.
 */
#include "hero/HulkAlternativeWeapon.h"

#include "bots/PatrollingBot.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "hero/ITelekinetic.h"
#include "hero/PlayerController.h"
#include "world/VehicleProps.h"

namespace sky {

void HulkAlternativeWeapon::Describe(TypeBuilder<HulkAlternativeWeapon>& t) {
    t.Base<AlternativeWeaponHelper>();
    t.Field("pivotPointHands", &HulkAlternativeWeapon::pivotPointHands);
}

bool HulkAlternativeWeapon::IsAlternativeFireReady() const {
    const PlayerController* hero = player.Get();
    Ref<ITelekinetic> found;
    if (!hero || !hero->IsHeavyBodyForwardToThrow(found, DistanceForTargetThrow)) return false;
    const ITelekinetic* body = found.Get();
    return body && body->IsDraggable() && !dynamic_cast<const PatrollingBot*>(body);
}

// IsDraggable is tested only in IsAlternativeFireReady, so that answer has to be asked for first.
void HulkAlternativeWeapon::ActivateAlternativeAction() {
    PlayerController* hero = player.Get();
    Ref<ITelekinetic> found;
    if (hero && hero->IsHeavyBodyForwardToThrow(found, DistanceForTargetThrow)) {
        telekinetic = found;
        currentCarToThrow = Ref<VehicleProps>(dynamic_cast<VehicleProps*>(found.Get()));
    } else {
        telekinetic = Ref<ITelekinetic>();
    }
    if (ITelekinetic* body = telekinetic.Get()) {
        // A bot ends the shot here: neither the hero's status nor the base action is touched.
        if (dynamic_cast<PatrollingBot*>(body)) return;
        if (VehicleProps* car = currentCarToThrow.Get()) car->RemovingWithTraffic(DamageAfterThrow);
        transformToThrow = Ref<Transform>(body->GetTransform());
        if (hero) hero->SetStatusAlternativeFire(true);
    } else if (hero) {
        hero->SetStatusAlternativeFire(false);
    }
    AlternativeWeaponHelper::ActivateAlternativeAction();
}

void HulkAlternativeWeapon::FixedUpdate() {
    Transform* held = transformToThrow.Get();
    const Transform* hands = pivotPointHands.Get();
    if (!held || !hands) return;
    // Share of the remaining way covered in this step: 50 * 0.01 s gives 0.5, and from 0.02 s on
    // it is 1, which puts the body right at the hands.
    const float k = Mathf::Clamp01(GrabSpeed * Time::deltaTime());
    held->SetPositionAndRotation(Vector3::Lerp(held->position(), hands->position(), k),
                                 Quaternion::Lerp(held->rotation(), hands->rotation(), k));
}

void HulkAlternativeWeapon::DeactivateAlternativeAction() {
    if (VehicleProps* car = currentCarToThrow.Get()) {
        car->ReturningInTraffic();
        car->PushFromPlayer(PowerThrow, 0.0f);
    }
    transformToThrow = Ref<Transform>();
    currentCarToThrow = Ref<VehicleProps>();
    if (PlayerController* hero = player.Get()) hero->SetStatusAlternativeFire(false);
    AlternativeWeaponHelper::DeactivateAlternativeAction();
}

}  // namespace sky
