#pragma once
// Animation events of a rig's model: the kick's foot strike and the punch
// effects. The hero is the PlayerController among the model's parents.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class ParticleSystem;
class PlayerController;

class EventsAnimationsListener : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<EventsAnimationsListener>& t);

    Ref<ParticleSystem> leftPunchParticle;
    Ref<ParticleSystem> rightPunchParticle;

    // The hero kicks when it can.
    void DoKickFoot();
    void ActivateLeftPunchEffect();
    void ActivateRightPunchEffect();

protected:
    void Start() override;

    Ref<PlayerController> player;
};

}  // namespace sky
