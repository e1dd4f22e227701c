/*
 * Receives animation events and turns them into a kick of the hero or a punch effect. Describe
 * registers the handlers by name, Start caches the hero, and a handler whose target is missing
 * does nothing.
 */
#include "hero/EventsAnimationsListener.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "hero/PlayerController.h"

namespace sky {

void EventsAnimationsListener::Describe(TypeBuilder<EventsAnimationsListener>& t) {
    t.Base<MonoBehaviour>();
    t.Field("leftPunchParticle", &EventsAnimationsListener::leftPunchParticle);
    t.Field("rightPunchParticle", &EventsAnimationsListener::rightPunchParticle);
    // The string is the name the method is reached by, so changing it cuts off data that uses it.
    t.Method("DoKickFoot", &EventsAnimationsListener::DoKickFoot);
    t.Method("ActivateLeftPunchEffect", &EventsAnimationsListener::ActivateLeftPunchEffect);
    t.Method("ActivateRightPunchEffect", &EventsAnimationsListener::ActivateRightPunchEffect);
}

void EventsAnimationsListener::Start() {
    player = Ref<PlayerController>(gameObject().GetComponentInParent<PlayerController>(true));
}

void EventsAnimationsListener::DoKickFoot() {
    // CanKick is asked when the event fires, so a hero that can no longer kick by then does not
    // strike.
    if (PlayerController* hero = player.Get(); hero && hero->CanKick()) hero->Kick();
}

void EventsAnimationsListener::ActivateLeftPunchEffect() {
    if (ParticleSystem* p = leftPunchParticle.Get()) p->Play(true);
}

void EventsAnimationsListener::ActivateRightPunchEffect() {
    if (ParticleSystem* p = rightPunchParticle.Get()) p->Play(true);
}

}  // namespace sky
