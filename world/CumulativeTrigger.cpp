/*
 * Keeps a running count and fires scene effects and a quest report when it is high enough.
 * Increment raises the count and calls Activate at the threshold, while Decrement lowers it
 * without undoing anything; Activate itself neither reads nor changes the count.
 */
#include "world/CumulativeTrigger.h"

#include <algorithm>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "flow/IQuestsManager.h"
#include "framework/SystemsManager.h"

namespace sky {

void CumulativeTrigger::Describe(TypeBuilder<CumulativeTrigger>& t) {
    t.Base<MonoBehaviour>();
    t.Field("puzzleName", &CumulativeTrigger::puzzleName);
    t.Field("objToActivate", &CumulativeTrigger::objToActivate);
    t.Field("directorToPlay", &CumulativeTrigger::directorToPlay);
    t.Field("renderersToChange", &CumulativeTrigger::renderersToChange);
    t.Field("newRenderersMaterial", &CumulativeTrigger::newRenderersMaterial);
    t.Field("neededCount", &CumulativeTrigger::neededCount).AtLeast(1);
    t.Inject("questsManager", &CumulativeTrigger::questsManager);
}

void CumulativeTrigger::Awake() { SystemsManager::InjectSystemsTo(this); }

void CumulativeTrigger::Increment() {
    ++currentCount;
    // With neededCount 3 the third count-up fires, and so does a fourth; dropping from 3 to 2 and
    // rising again fires once more.
    if (currentCount >= neededCount) Activate();
}

void CumulativeTrigger::Decrement() { currentCount = std::max(0, currentCount - 1); }

void CumulativeTrigger::Activate() {
    if (GameObject* go = objToActivate.Get()) go->SetActive(true);
    if (PlayableDirector* director = directorToPlay.Get()) director->Play();
    for (const Ref<MeshRenderer>& r : renderersToChange)
        if (MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(newRenderersMaterial);
    // Covers a trigger whose Awake ran before the systems were ready; without a manager the solved
    // puzzle would go unreported.
    if (!questsManager && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (IQuestsManager* quests = questsManager.Get()) quests->OnPuzleSolved(puzzleName);
}

}  // namespace sky
