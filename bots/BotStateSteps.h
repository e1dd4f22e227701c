#pragma once
// Small steps the bot's behaviour states share: stopping and releasing the
// agent when it runs, the hero's combat flag for a bot, squared distances.
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "hero/PlayerController.h"

namespace sky::bot_steps {

inline bool Runs(const NavMeshAgent* agent) { return agent && agent->isActiveAndEnabled(); }

inline void Stop(NavMeshAgent* agent) {
    if (Runs(agent)) agent->SetIsStopped(true);
}

inline void Release(NavMeshAgent* agent) {
    if (Runs(agent)) agent->SetIsStopped(false);
}

inline void GoTo(NavMeshAgent* agent, const Vector3& target) {
    if (Runs(agent)) agent->SetDestination(target);
}

// A new path request only when the target moved more than `slack` metres
// from the last one asked for (`last`); each request replans the path.
inline void Follow(NavMeshAgent* agent, const Vector3& target, Vector3& last, bool& asked, float slack) {
    if (!Runs(agent)) return;
    if (asked && (target - last).sqrMagnitude() <= slack * slack && (agent->hasPath() || agent->pathPending()))
        return;
    if (agent->SetDestination(target)) {
        last = target;
        asked = true;
    }
}

inline void HeroCombat(PlayerController* hero, PatrollingBot* bot, bool inCombat) {
    if (hero) hero->SetBotCombatState(bot, inCombat);
}

inline float SqrDistance(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude(); }

}  // namespace sky::bot_steps
