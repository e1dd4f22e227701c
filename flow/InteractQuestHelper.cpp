/*
 * Sends an interaction to the quest service, then waits for OnQuestEnded to confirm the end before
 * Update starts the switch-off countdown.
 */
#include "flow/InteractQuestHelper.h"

#include "engine/core/Time.h"
#include "flow/IQuestsManager.h"
#include "framework/SystemsManager.h"

namespace sky {

void InteractQuestHelper::Describe(TypeBuilder<InteractQuestHelper>& t) {
    t.Base<QuestHelper>();
    t.Field("helperDeactivationDelay", &InteractQuestHelper::helperDeactivationDelay);
    t.Inject("questManager", &InteractQuestHelper::questManager);
    t.Method("CompleteQuest", &InteractQuestHelper::CompleteQuest);
}

void InteractQuestHelper::Start() {
    questCompleted = false;
    SystemsManager::InjectSystemsTo(this);
}

// The delay is stored before the report, so it is already in place if the quest ends during that
// call.
void InteractQuestHelper::CompleteQuest(float delayTime) {
    helperDeactivationDelay = delayTime;
    if (questManager) questManager->OnInteractQuestIncrease(1);
}

void InteractQuestHelper::OnQuestEnded(QuestInfo* quest) {
    if (IsOwnQuest(quest)) questCompleted = true;
}

// The delay stands still until the quest has ended; a delay of 0 or less switches off on the first
// Update after that.
void InteractQuestHelper::Update() {
    if (!questCompleted) return;
    if (helperDeactivationDelay > 0.0f)
        helperDeactivationDelay -= Time::deltaTime();
    else
        gameObject().SetActive(false);
}

}  // namespace sky
