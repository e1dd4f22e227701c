/*
 * Gathers stateless steps for holding a prop, with the body, joint, resistance and bar flag owned
 * by the caller and passed in. Both ways of moving a held body first stop it through DragJoint, so
 * old motion does not add to the new.
 */
#include "world/TelekineticPropHold.h"

#include "bots/BotCanvas.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "flow/IGameController.h"
#include "flow/PlayerUpgrade.h"
#include "hero/PlayerController.h"
#include "hero/WeaponController.h"
#include "world/DragJoint.h"

namespace sky {

float TelekineticPropHold::WearRate(PlayerController* hero, const IGameController* game) {
    float rate = 0.0f;
    // A missing hero, weapon or game adds nothing. A greatest damage of 10 and an upgrade value of
    // 5 give 15.
    if (hero)
        if (const Ref<WeaponController> spell = hero->GetWeaponControllerForSpell(MagicSchool::Telekinesis))
            rate = spell->GetMaxDamage();
    if (game) rate += game->GetPlayerUpgradeValue(PlayerUpgrade::TelekinesisMagic);
    return rate;
}

bool TelekineticPropHold::RecoveryFrame(TelekinesisResistance& resistance, float base, int level, float timeRecover,
                                        float dt, BotCanvas* canvas, bool damaged, bool& barShown) {
    // With no base resistance the canvas, the bar and barShown are left as they are.
    if (base <= 0) return false;
    const bool recovered = resistance.Recover(base, level, timeRecover, dt);
    // Visibility is read after the recovery step, so the bar reflects this frame's resistance.
    const bool barWanted = resistance.BarVisible(base);
    if (canvas) canvas->SetActive(barWanted || damaged);
    TelekinesisResistCanvas* bar = canvas ? canvas->GetTelekinesisResistCanvas() : nullptr;
    if (barWanted != barShown) {
        if (bar) bar->SetActive(barWanted);
        barShown = barWanted;
    }
    if (barWanted && bar) bar->SetTelekinesisResistValues(resistance.currentTelekinesisResistance, base);
    return recovered;
}

void TelekineticPropHold::Release(Rigidbody* body, Ref<SpringJoint>& joint, float angularDrag) {
    if (!body) return;
    body->SetAngularDrag(angularDrag);
    if (SpringJoint* j = joint.Get()) Destroy(j);
    // The caller's reference is emptied too, so the ended hold leaves no joint behind in it.
    joint = Ref<SpringJoint>();
}

void TelekineticPropHold::ForcedMove(Rigidbody* body, const Vector3& position, float heldDrag) {
    if (!body) return;
    DragJoint::Stop(*body, heldDrag);
    body->MovePosition(position);
}

void TelekineticPropHold::Pull(Rigidbody& body, const Vector3& from, const Vector3& point, float force,
                               float heldDrag) {
    DragJoint::Stop(body, heldDrag);
    const Vector3 toPoint = point - from;
    // Within 1 m the body is only stopped. Beyond that the force does not grow with distance: a
    // force of 20 is 20 at 2 m and at 8 m.
    if (toPoint.magnitude() > 1.0f) body.AddForce(toPoint.normalized() * force);
}

}  // namespace sky
