/*
 * Start takes the hero from the shared scene lookup and builds the timer, FixedUpdate feeds it
 * game time, and CheckActivity does the switching when the interval is up. The bot list is shared
 * with RemoveDestroyedNpc, which can shrink it even while a check is running.
 */
#include "bots/BotsActiveController.h"

#include <algorithm>

#include "bots/BotsLevelLookup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "hero/PlayerController.h"

namespace sky {

void BotsActiveController::Describe(TypeBuilder<BotsActiveController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("allNpc", &BotsActiveController::allNpc);
    t.Field("distanceNpcActivation", &BotsActiveController::distanceNpcActivation).Positive();
}

void BotsActiveController::Start() {
    player = world().System<BotsLevelLookup>().For(gameObject()).hero;
    activityUpdateProc = std::make_unique<SlowUpdateProc>([this] { CheckActivity(); }, IntervalRefresnActivityNpc);
}

void BotsActiveController::FixedUpdate() {
    if (activityUpdateProc) activityUpdateProc->ProceedOnFixedUpdate(Time::deltaTime());
}

void BotsActiveController::CheckActivity() {
    // The hero may be missing at Start or destroyed later, so an empty handle is looked up again
    // at the next check.
    if (!player) player = world().System<BotsLevelLookup>().For(gameObject()).hero;
    const PlayerController* hero = player.Get();
    if (!hero) return;  // no hero: every bot keeps its state
    const Vector3 from = hero->transform().position();
    const float r2 = distanceNpcActivation * distanceNpcActivation;
    // A bot switched here may leave the list (its own hooks): walk a copy.
    const std::vector<Ref<Transform>> listed = allNpc;
    for (const Ref<Transform>& npc : listed) {
        Transform* t = npc.Get();
        if (!t) continue;
        // With the default 50 m the limit is 2500: a bot 30 m away gives 900 and is switched on,
        // one 60 m away gives 3600 and is switched off.
        const float s = (t->position() - from).sqrMagnitude();
        GameObject& go = t->gameObject();
        if (s < r2 && !go.activeSelf())
            go.SetActive(true);
        else if (s > r2 && go.activeSelf())
            go.SetActive(false);
    }
}

bool BotsActiveController::RemoveDestroyedNpc(Transform* npc) {
    if (!npc) return false;
    auto it = std::find(allNpc.begin(), allNpc.end(), npc);
    if (it == allNpc.end()) return false;
    allNpc.erase(it);
    return true;
}

}  // namespace sky
