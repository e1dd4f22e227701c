/*
 * Sorts what enters by tag first and by physics second; a tagged object never reaches the destroy
 * step, even when the component looked for is missing.
 */
#include "world/DestroyingTrigger.h"

#include "bots/PatrollingBot.h"
#include "bots/RagDoll.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "hero/PlayerController.h"

namespace sky {

void DestroyingTrigger::OnTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    if (go.CompareTag(PlayerTag)) {
        if (PlayerController* hero = go.GetComponent<PlayerController>()) hero->Respawn(true);
        return;
    }
    if (go.CompareTag(EnemyTag)) {
        if (PatrollingBot* bot = go.GetComponent<PatrollingBot>()) bot->Die();
        return;
    }
    const Rigidbody* body = go.GetComponent<Rigidbody>();
    // Exactly zero speed counts as resting; the slightest drift is movement.
    if (!body || body->velocity().sqrMagnitude() <= 0.0f) return;
    if (go.GetComponentInParent<RagDoll>(true)) return;
    Destroy(&go);
}

}  // namespace sky
