#pragma once
// A trigger relay: passes each enter, leave and stay of its own volume to
// the ITriggerListener on its listener object, so a moving part (a lift's
// cabin) reacts to a volume that lives on another object. The hero treats a
// volume with a TriggerWaiter and an Elevator on it or a parent as a lift.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Collider;
class GameObject;
class ITriggerListener;

class TriggerWaiter : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TriggerWaiter>& t);

    Ref<GameObject> listener;

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    ITriggerListener* Listener() const;
};

}  // namespace sky
