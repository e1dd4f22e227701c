/*
 * Start caches the bot and the hero's transform and builds the timer last, so without a hero there
 * is no timer and Update does nothing. The timer's callback compares the two positions and moves
 * the bot to LookForPlayerState.
 */
#include "bots/BotsAggroHelper.h"

#include "bots/FrozenBotState.h"
#include "bots/LookForPlayerState.h"
#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "hero/PlayerController.h"

namespace sky {

void BotsAggroHelper::Describe(TypeBuilder<BotsAggroHelper>& t) {
    t.Base<MonoBehaviour>();
    t.Field("distanceAggroRange", &BotsAggroHelper::distanceAggroRange).NonNegative();
}

void BotsAggroHelper::Start() {
    transformThis = Ref<Transform>(&transform());
    bot = Ref<PatrollingBot>(GetComponent<PatrollingBot>());
    PlayerController* hero = world().FindObjectOfType<PlayerController>();
    if (!hero) return;
    playerTransform = Ref<Transform>(&hero->transform());
    playerDistanceControl = std::make_unique<SlowUpdateProc>([this] { PlayerDistanceControl(); }, TickDistanceControl);
}

void BotsAggroHelper::Update() {
    if (playerDistanceControl) playerDistanceControl->ProceedOnFixedUpdate();
}

void BotsAggroHelper::PlayerDistanceControl() {
    PatrollingBot* b = bot.Get();
    const Transform* hero = playerTransform.Get();
    if (!b || !hero) return;
    const float range2 = distanceAggroRange * distanceAggroRange;
    // With the default 10 m the limit is 100: a hero 9 m away (81) is noticed, one at exactly 10 m
    // is not.
    if ((transform().position() - hero->position()).sqrMagnitude() >= range2) return;
    // These bots keep their state, so a hero who stays near does not cause a new switch at each
    // tick.
    if (b->IsStalkeringPlayer() || b->IsFrozen() || b->IsStunned()) return;
    b->SwitchState<LookForPlayerState>();
}

}  // namespace sky
