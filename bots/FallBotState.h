#pragma once
// The knocked-down state: the bot lies for laydownTime seconds, then gets
// up. First cut: the state's type, which a hydrant's puddle switches a bot
// to; the bots' behaviour states complete it in place.
#include "bots/BaseState.h"

namespace sky {

class NavMeshAgent;

class FallBotState : public BaseState {
public:
    using BaseState::BaseState;

    float laydownTime = 5.0f;  // s
    float fallingTimer = 0.0f;

    void OnStartState() override {}
    void BotUpdate() override {}
    void GetHit(float, bool) override {}
    void Die() override {}
    void OnArrowExplode(const Vector3&) override {}
};

}  // namespace sky
