/*
 * Relays two animation events from the model to the object holding the PlayerController, each as a
 * message of the same name.
 */
#include "hero/PlayerModel.h"

#include "hero/PlayerController.h"

namespace sky {

void PlayerModel::Describe(TypeBuilder<PlayerModel>& t) {
    t.Base<MonoBehaviour>();
    t.Method("OnShootDone", &PlayerModel::OnShootDone);
    t.Method("OnStringReleased", &PlayerModel::OnStringReleased);
}

void PlayerModel::Awake() {
    // The search runs once; with no such parent the target stays empty and both events are
    // dropped.
    if (PlayerController* hero = gameObject().GetComponentInParent<PlayerController>(true))
        animEventsTarget = Ref<GameObject>(&hero->gameObject());
}

// Sent without a receiver: no component of the hero handles these messages.
void PlayerModel::OnShootDone() {
    if (GameObject* target = animEventsTarget.Get()) target->SendMessage("OnShootDone");
}

void PlayerModel::OnStringReleased() {
    if (GameObject* target = animEventsTarget.Get()) target->SendMessage("OnStringReleased");
}

}  // namespace sky
