/*
 * Moves one item in and out of the slot by reparenting its transform and switching its components
 * and its restore permission. AddHoldableObject fills the slot, RemoveHoldableObject and
 * ThrowoutHoldableObject empty it, and all three run their tests before they touch the item. The
 * reference outlives a hand-over, so `busy` carries the state.
 */
#include "hero/HoldableObjectController.h"

#include "engine/core/Transform.h"
#include "hero/HoldableObject.h"

namespace sky {

void HoldableObjectController::Describe(TypeBuilder<HoldableObjectController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("throwoutDistance", &HoldableObjectController::throwoutDistance);
}

// Both halves are needed: after a hand-over the reference is still set, and after the destruction
// of a carried item `busy` is still true.
bool HoldableObjectController::IsBusy() const { return busy && currentHoldableObject; }

void HoldableObjectController::PlaceUnder(HoldableObject& item, Transform& parent, const Vector3& localPosition) {
    Transform& t = item.transform();
    t.SetParent(&parent, false);
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(Quaternion::identity());
    t.SetLocalScale(Vector3::one());
}

bool HoldableObjectController::AddHoldableObject(HoldableObject* item, Transform* parent) {
    if (IsBusy() || !item || !parent || !item->AllowedToUse()) return false;
    // Measured before PlaceUnder, which would bring the distance to 0; exactly 4.0 still passes.
    if (Vector3::Distance(item->transform().position(), parent->position()) > HoldableTargetDistance) return false;
    currentHoldableObject = Ref<HoldableObject>(item);
    busy = true;
    PlaceUnder(*item, *parent, Vector3::zero());
    item->SetComponentsEnabled(false);
    item->SetAllowToRestore(false);
    return true;
}

bool HoldableObjectController::RemoveHoldableObject(Transform* parent, Ref<HoldableObject>& out) {
    // Cleared first, so a refused call returns an empty reference and not the caller's old one.
    out = Ref<HoldableObject>();
    HoldableObject* item = currentHoldableObject.Get();
    if (!IsBusy() || !parent || !item) return false;
    if (Vector3::Distance(item->transform().position(), parent->position()) > HoldableTargetDistance) return false;
    busy = false;
    PlaceUnder(*item, *parent, Vector3::zero());
    item->SetComponentsEnabled(false);
    item->SetAllowToRestore(false);
    out = currentHoldableObject;
    return true;
}

bool HoldableObjectController::ThrowoutHoldableObject(Transform* parent, Ref<HoldableObject>& out) {
    out = Ref<HoldableObject>();
    HoldableObject* item = currentHoldableObject.Get();
    if (!IsBusy() || !parent || !item) return false;
    busy = false;
    // Only the forward part is scaled by the throw-out distance.
    const Vector3 f = transform().forward();
    PlaceUnder(*item, *parent, transform().localPosition() + Vector3(f.x, f.y, f.z * throwoutDistance));
    item->SetComponentsEnabled(true);
    item->SetAllowToRestore(true);
    out = currentHoldableObject;
    return true;
}

}  // namespace sky
