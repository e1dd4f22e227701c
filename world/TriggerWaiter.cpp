/*
 * Forwards trigger events to the listener component on the referenced object, looking that
 * component up afresh for each event.
 */
#include "world/TriggerWaiter.h"

#include "engine/core/GameObject.h"
#include "world/ITriggerListener.h"

namespace sky {

void TriggerWaiter::Describe(TypeBuilder<TriggerWaiter>& t) {
    t.Base<MonoBehaviour>();
    t.Field("listener", &TriggerWaiter::listener);
}

// Gives null when the reference is empty or the object has no such component; the callers then
// drop the event.
ITriggerListener* TriggerWaiter::Listener() const {
    GameObject* go = listener.Get();
    return go ? go->GetComponent<ITriggerListener>() : nullptr;
}

void TriggerWaiter::OnTriggerEnter(Collider& other) {
    if (ITriggerListener* l = Listener()) l->OnEnter(other);
}
void TriggerWaiter::OnTriggerExit(Collider& other) {
    if (ITriggerListener* l = Listener()) l->OnExit(other);
}
void TriggerWaiter::OnTriggerStay(Collider& other) {
    if (ITriggerListener* l = Listener()) l->OnStay(other);
}

}  // namespace sky
