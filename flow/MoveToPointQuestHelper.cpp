/*
 * Turns trigger entries into quest progress, using the quest service that Start injects.
 */
#include "flow/MoveToPointQuestHelper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "flow/IQuestsManager.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"

namespace sky {

void MoveToPointQuestHelper::Describe(TypeBuilder<MoveToPointQuestHelper>& t) {
    t.Base<QuestHelper>();
    t.Inject("questManager", &MoveToPointQuestHelper::questManager);
}

void MoveToPointQuestHelper::Start() { SystemsManager::InjectSystemsTo(this); }

void MoveToPointQuestHelper::OnTriggerEnter(Collider& other) {
    // The hero is recognised by its PlayerController component and not by a tag, so other objects
    // entering the volume report nothing.
    if (!other.GetComponent<PlayerController>()) return;
    if (questManager) questManager->OnMoveToPointQuestIncrease(1);
}

}  // namespace sky
