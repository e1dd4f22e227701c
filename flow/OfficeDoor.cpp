/*
 * Opens the door by switching off its collider before starting the timeline, so passage doesn't
 * wait for the animation; an unset reference skips just its own step.
 */
#include "flow/OfficeDoor.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/physics/Collider.h"

namespace sky {

void OfficeDoor::Describe(TypeBuilder<OfficeDoor>& t) {
    t.Base<MonoBehaviour>();
    t.Field("mainCollider", &OfficeDoor::mainCollider);
    t.Field("director", &OfficeDoor::director);
    t.Method("Open", &OfficeDoor::Open);
}

void OfficeDoor::Open() {
    if (Collider* c = mainCollider.Get()) c->SetEnabled(false);
    if (PlayableDirector* d = director.Get()) d->Play();
}

}  // namespace sky
