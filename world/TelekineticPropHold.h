#pragma once
// What the telekinetic props (barrels, cars) share of a hold: the wear rate
// of the hero's Telekinesis, the recovery frame with its resistance bar, and
// the release, forced move and pull of the held body.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "hero/TelekinesisResistance.h"

namespace sky {

class BotCanvas;
class IGameController;
class PlayerController;
class Rigidbody;
class SpringJoint;

struct TelekineticPropHold {
    // Per second: the greatest damage of the hero's Telekinesis weapon plus
    // the value of its upgrade.
    static float WearRate(PlayerController* hero, const IGameController* game);

    // One frame of recovery (only with a base above 0) and the bar: shown
    // while part of the base is left, the canvas while the bar or `damaged`
    // wants it. The bar is switched only when its wanted state differs from
    // `barShown`. True when full resistance came back this frame.
    static bool RecoveryFrame(TelekinesisResistance& resistance, float base, int level, float timeRecover, float dt,
                              BotCanvas* canvas, bool damaged, bool& barShown);

    // The hold ends: the body's angular drag back, the joint destroyed.
    static void Release(Rigidbody* body, Ref<SpringJoint>& joint, float angularDrag);
    // Stopped with the held drag, then moved to the point.
    static void ForcedMove(Rigidbody* body, const Vector3& position, float heldDrag);
    // Stopped with the held drag; farther than 1 m from the point, a force
    // of `force` toward it.
    static void Pull(Rigidbody& body, const Vector3& from, const Vector3& point, float force, float heldDrag);
};

}  // namespace sky
