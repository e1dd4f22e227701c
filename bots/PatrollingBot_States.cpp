// The bot's behaviour machine: its states, the refusals of a switch, and
// the alerts that reach it from outside.
#include "bots/AttackBotState.h"
#include "bots/DyingBotState.h"
#include "bots/FallBotState.h"
#include "bots/FrozenBotState.h"
#include "bots/IEnemiesManager.h"
#include "bots/IdleBotState.h"
#include "bots/LookForPlayerState.h"
#include "bots/PanicBotState.h"
#include "bots/PatrolBotState.h"
#include "bots/PatrollingBot.h"
#include "bots/PatrollingBotSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace sky {

// Gives the bot one object per behaviour, owned by allStates, with currentState pointing at the
// active one, so the list must keep its objects for as long as that pointer is used. Outside
// events either go to the current state, as in ArrowExplode, or change it through SwitchState.
// Callers must expect a refusal there: after a request the old state may still be in place.
// BuildStates has to run first, since a switch finds nothing in an empty list.
void PatrollingBot::BuildStates() {
    if (!allStates.empty()) return;  // built once for the bot's whole life
    const Ref<PatrollingBot> self(this);
    const Ref<IBotStateSwitcher> switcher(static_cast<IBotStateSwitcher*>(this));
    allStates.push_back(std::make_unique<IdleBotState>(playerController, switcher, self));
    allStates.push_back(std::make_unique<AttackBotState>(playerController, switcher, self));
    allStates.push_back(std::make_unique<DyingBotState>(playerController, switcher, self));
    allStates.push_back(std::make_unique<PatrolBotState>(playerController, switcher, self));
    allStates.push_back(std::make_unique<LookForPlayerState>(playerController, switcher, self));
    allStates.push_back(std::make_unique<PanicBotState>(playerController, switcher, self));
    allStates.push_back(std::make_unique<FallBotState>(playerController, switcher, navAgent));
    allStates.push_back(std::make_unique<FrozenBotState>(playerController, switcher, self));
    currentState = allStates.front().get();  // Idle, without its entry step
}

void PatrollingBot::SwitchState(bool (*isType)(const BaseState& state)) {
    BaseState* found = nullptr;
    for (const auto& s : allStates)
        if (isType(*s)) {
            found = s.get();
            break;
        }
    // A ragdoll body accepts only the dying state, so a caller that wants both another state and
    // the ragdoll must switch the state first, as StartDragging does.
    if (IsInRagdoll() && !(found && IsA<DyingBotState>(*found))) return;
    if (health <= 0) return;
    // Dying is final: no later request leads out of it.
    if (InState<DyingBotState>()) return;
    // A civilian doesn't search for the hero; the request becomes panic and passes through the
    // same refusals again.
    if (found && isCivilianNpc && IsA<LookForPlayerState>(*found)) {
        SwitchState(&IsA<PanicBotState>);
        return;
    }
    if (!found) return;
    // The pointer moves before the entry step, so code run by OnStartState already sees the new
    // state. Asking for the state that is already current runs its entry step again.
    currentState = found;
    found->OnStartState();
}

std::vector<Vector3> PatrollingBot::PatrolPointPositions() const {
    std::vector<Vector3> out;
    if (const PatrollingBotSpawner* spawner = patrollingBotSpawner.Get())
        for (const Ref<Transform>& point : spawner->PatrolPoints(this))
            if (const Transform* t = point.Get()) {
                const Vector3 at = t->position();
                if (std::find(out.begin(), out.end(), at) == out.end()) out.push_back(at);
            }
    // The result is never empty: without usable points the bot gets its start position, or its
    // present one if it hasn't started yet.
    if (out.empty()) out.push_back(started ? startPosition : transform().position());
    return out;
}

void PatrollingBot::ArrowExplode(Vector3 position) {
    if (BaseState* state = currentState) state->OnArrowExplode(position);
}

void PatrollingBot::ActivateNearBots() {
    const IEnemiesManager* manager = enemiesManager.Get();
    if (!manager) return;
    for (const Ref<PatrollingBot>& near : manager->GetAliveEnemiesInRadius(transform().position(), nearestBotsAlertRadius)) {
        PatrollingBot* other = near.Get();
        // Stunned bots are passed over, so an alert doesn't pull them out of the frozen state.
        if (!other || other == this || other->IsStunned() || other->IsFriendly()) continue;
        other->PatrolBanStatusActivate();
        other->SwitchState<LookForPlayerState>();
    }
}

void PatrollingBot::ChangeBehaviorToActive() {
    // Only a calm bot reacts. Repeated calls, such as those made while its resistance is being
    // drained, therefore don't restart an attack or a panic.
    if (!InState<PatrolBotState>() && !InState<IdleBotState>()) return;
    if (isCivilianNpc)
        SwitchState<PanicBotState>();
    else
        SwitchState<AttackBotState>();
}

void PatrollingBot::ReactionOnAttackNearby(const Vector3& position) {
    if (InState<IdleBotState>()) SwitchState<PatrolBotState>();
    // The state is read again because the switch above may have been refused.
    if (InState<PatrolBotState>())
        if (PatrolBotState* patrol = FindState<PatrolBotState>()) patrol->GoToShotPosition(position);
}

// This asks for the state, not for isStunned: a bot seized by StartDragging can be frozen without
// any stun debuff.
bool PatrollingBot::IsFrozen() const { return InState<FrozenBotState>(); }

bool PatrollingBot::IsStalkeringPlayer() const { return InState<LookForPlayerState>() || InState<AttackBotState>(); }

}  // namespace sky
