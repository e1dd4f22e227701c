#include "bots/HipsTrigger.h"

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace sky {

void HipsTrigger::Awake() { parentBot = Ref<PatrollingBot>(GetComponentInParent<PatrollingBot>(true)); }

void HipsTrigger::OnTriggerEnter(Collider& other) { Touch(other); }
void HipsTrigger::OnTriggerStay(Collider& other) { Touch(other); }

void HipsTrigger::Touch(const Collider& other) {
    if (!other.gameObject().CompareTag(FloorTag)) return;
    PatrollingBot* bot = parentBot.Get();
    if (!bot || bot->IsDragging() || bot->IsPushed() || bot->currentHealth <= 0) return;
    // A knocked-down bot counting down lies until its get-up: that step tests
    // its room, ground and distance and reports the stand-up.
    if (bot->TimeToGetUp() > 0) return;
    bot->StopForcedMovement();
}

}  // namespace sky
