/*
 * Turns the time colliders spend on a plate into one press and spreads its effects to the scene
 * and the managers. Start injects the managers and enters the button in the entity registry,
 * OnTriggerStay builds up pushTime, and Push applies the effects and leaves the registry. pushTime
 * doubles as the latch: once it reaches neededPushTime, further contact is ignored until
 * ResetState puts it back to zero.
 */
#include "world/FloorButton.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "flow/IQuestsManager.h"
#include "framework/SystemsManager.h"
#include "services/AnalyticsManager.h"
#include "world/CumulativeTrigger.h"
#include "world/ILevelEntitiesManager.h"

namespace sky {

void FloorButton::Describe(TypeBuilder<FloorButton>& t) {
    t.Base<MonoBehaviour>();
    t.Field("detectableObjects", &FloorButton::detectableObjects);
    t.Field("meshRenderer", &FloorButton::meshRenderer);
    t.Field("defaultMaterial", &FloorButton::defaultMaterial);
    t.Field("pushedMaterial", &FloorButton::pushedMaterial);
    t.Field("renderersToChange", &FloorButton::renderersToChange);
    t.Field("newRenderersMaterial", &FloorButton::newRenderersMaterial);
    t.Field("neededPushTime", &FloorButton::neededPushTime).AtLeast(0.0f);
    t.Field("title", &FloorButton::title);
    t.Field("cumulativeTrigger", &FloorButton::cumulativeTrigger);
    t.Field("objToActivate", &FloorButton::objToActivate);
    t.Field("directorToPlay", &FloorButton::directorToPlay);
    t.Field("resetObjectOnButtonReset", &FloorButton::resetObjectOnButtonReset);
    t.Inject("analyticsManager", &FloorButton::analyticsManager);
    t.Inject("levelEntitiesManager", &FloorButton::levelEntitiesManager);
    t.Inject("questsManager", &FloorButton::questsManager);
}

void FloorButton::Start() {
    SystemsManager::InjectSystemsTo(this);
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->RegisterLevelEntity(this);
    pushTime = 0.0f;
}

void FloorButton::OnDisable() {
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->UnregisterLevelEntity(this);
}

bool FloorButton::IsObjectDetectable(const GameObject& go) const {
    const int layer = go.layer();
    // Shifting a 32-bit int by a value outside 0 to 31 is undefined, so such a layer counts as not
    // detectable.
    if (layer < 0 || layer > 31) return false;
    const int mask = detectableObjects.value;
    // Setting the layer's bit leaves the mask unchanged only if the bit was already in it: with
    // mask 4, layer 2 gives 4 and passes, layer 3 gives 12 and fails.
    return (mask | (1 << layer)) == mask;
}

void FloorButton::OnTriggerStay(Collider& other) {
    if (!IsObjectDetectable(other.gameObject()) || pushTime >= neededPushTime) return;
    // Runs once per touching collider, so contact times add up: with neededPushTime 1 and a 0.02 s
    // step, one crate presses after about 50 calls, and two crates need half as long.
    pushTime += Time::deltaTime();
    if (pushTime >= neededPushTime) Push();
}

void FloorButton::OnTriggerExit(Collider& other) {
    if (!IsObjectDetectable(other.gameObject())) return;
    if (resetObjectOnButtonReset) ResetState();
    // Only a press this button counted up is given back, so a button that was
    // never pressed cannot lower what another button raised.
    if (CumulativeTrigger* trigger = cumulativeTrigger.Get(); trigger && countedUp) {
        countedUp = false;
        trigger->Decrement();
    }
}

void FloorButton::Push() {
    // A direct call to Push fills the timer too, which keeps OnTriggerStay from pressing a second
    // time.
    pushTime = neededPushTime;
    if (MeshRenderer* plate = meshRenderer.Get()) plate->SetSharedMaterial(pushedMaterial);
    if (GameObject* go = objToActivate.Get()) go->SetActive(true);
    if (PlayableDirector* director = directorToPlay.Get()) director->Play();
    if (CumulativeTrigger* trigger = cumulativeTrigger.Get()) {
        countedUp = true;
        trigger->Increment();
    }
    for (const Ref<MeshRenderer>& r : renderersToChange)
        if (MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(newRenderersMaterial);
    // Tries injection again in case the quests manager was absent at Start or Push came before it.
    if (!questsManager && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (AnalyticsManager* analytics = analyticsManager.Get()) analytics->SendEnvironmentActivationEvent(title);
    if (IQuestsManager* quests = questsManager.Get()) quests->OnPuzleSolved(title);
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->UnregisterLevelEntity(this);
    isPushed = true;
}

// Leaves renderersToChange in their new material and countedUp as it is, since OnTriggerExit still
// reads that flag after calling this.
void FloorButton::ResetState() {
    pushTime = 0.0f;
    if (MeshRenderer* plate = meshRenderer.Get()) plate->SetSharedMaterial(defaultMaterial);
    if (GameObject* go = objToActivate.Get()) go->SetActive(false);
    if (PlayableDirector* director = directorToPlay.Get()) director->Stop();
    isPushed = false;
}

}  // namespace sky
