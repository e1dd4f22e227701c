#pragma once
// The hero's item slot: at most one carried quest item, held under the
// stuff holder of the current spell rig. Every hand-over answers whether it
// acted; a refused one changes nothing. A carried item that is destroyed
// frees the slot.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class HoldableObject;
class Transform;

class HoldableObjectController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<HoldableObjectController>& t);

    // Greatest straight-line distance between an item and the transform it is put under.
    static constexpr float HoldableTargetDistance = 4.0f;

    float throwoutDistance = 1.0f;  // forward factor of the throw-out placement

    bool IsBusy() const;
    // Pick-up: the item goes under `parent`, its listed components off.
    bool AddHoldableObject(HoldableObject* item, Transform* parent);
    // Delivery: the carried item goes under `parent` for good.
    bool RemoveHoldableObject(Transform* parent, Ref<HoldableObject>& item);
    // Throw-out: the carried item goes under `parent` in front of the slot,
    // its listed components on, its return countdown running. No distance test.
    bool ThrowoutHoldableObject(Transform* parent, Ref<HoldableObject>& item);
    // The carried item, or the last one carried (IsBusy tells which).
    HoldableObject* GetCurrentHoldableObject() const { return currentHoldableObject.Get(); }

private:
    static void PlaceUnder(HoldableObject& item, Transform& parent, const Vector3& localPosition);

    bool busy = false;
    Ref<HoldableObject> currentHoldableObject;
};

}  // namespace sky
