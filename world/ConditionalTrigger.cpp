/*
 * Applies a set of scene changes once the hero inside the volume meets a condition. OnTriggerStay
 * finds the hero behind the collider, Passes tests the selected condition, and Activate makes the
 * changes and sets the flag that stops further checks.
 */
#include "world/ConditionalTrigger.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "world/HeroCollider.h"

namespace sky {

void ConditionalTrigger::Describe(TypeBuilder<ConditionalTrigger>& t) {
    t.Base<MonoBehaviour>();
    t.Field("condition", &ConditionalTrigger::condition);
    t.Field("enemyName", &ConditionalTrigger::enemyName);
    t.Field("neededSpell", &ConditionalTrigger::neededSpell);
    t.Field("objToActivate", &ConditionalTrigger::objToActivate);
    t.Field("directorToPlay", &ConditionalTrigger::directorToPlay);
    t.Field("renderersToChange", &ConditionalTrigger::renderersToChange);
    t.Field("newRenderersMaterial", &ConditionalTrigger::newRenderersMaterial);
}

void ConditionalTrigger::Start() { activated = false; }

void ConditionalTrigger::OnTriggerStay(Collider& other) {
    // The condition is tested on each stay callback and not just on entry, so a hero who gains the
    // spell or the kill while already inside still sets the trigger off.
    if (activated) return;
    const PlayerController* hero = HeroOf(other);
    if (hero && Passes(*hero)) Activate();
}

bool ConditionalTrigger::Passes(const PlayerController& hero) const {
    switch (condition) {
        case TriggerCondition::None: return true;
        case TriggerCondition::HasSpell: return hero.HasSpell(neededSpell);
        case TriggerCondition::KilledEnemy: return hero.IsEnemyKilled(enemyName);
    }
    return false;
}

// Does not look at the flag itself: a direct call applies the changes again even after the first
// time.
void ConditionalTrigger::Activate() {
    if (GameObject* go = objToActivate.Get()) go->SetActive(true);
    if (PlayableDirector* director = directorToPlay.Get()) director->Play();
    for (const Ref<MeshRenderer>& r : renderersToChange)
        if (MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(newRenderersMaterial);
    activated = true;
}

}  // namespace sky
