/*
 * Reacts to quest events sent to all helpers by first comparing ids, then switching scene objects.
 * The lists are only ever switched off here.
 */
#include "flow/QuestHelper.h"

#include "bots/PatrollingBot.h"
#include "flow/QuestInfo.h"

namespace sky {
namespace {

// A reference whose object is gone yields null and is skipped.
void SwitchOff(const std::vector<Ref<GameObject>>& objects) {
    for (const Ref<GameObject>& o : objects)
        if (GameObject* go = o.Get()) go->SetActive(false);
}

}  // namespace

void QuestHelper::Describe(TypeBuilder<QuestHelper>& t) {
    t.Base<MonoBehaviour>();
    t.Field("questInfo", &QuestHelper::questInfo);
    t.Field("objectsDeactivateOnQuestStarted", &QuestHelper::objectsDeactivateOnQuestStarted);
    t.Field("objectsDeactivateOnQuestEnded", &QuestHelper::objectsDeactivateOnQuestEnded);
}

// A missing quest on either side gives false, so a helper without a quest ignores every event.
bool QuestHelper::IsOwnQuest(const QuestInfo* quest) const {
    const QuestInfo* own = questInfo.Get();
    return quest && own && quest->id == own->id;
}

void QuestHelper::OnQuestStarted(QuestInfo* quest) {
    if (!IsOwnQuest(quest)) return;
    // Comes before the list, so a helper that lists its own object ends up inactive.
    gameObject().SetActive(true);
    SwitchOff(objectsDeactivateOnQuestStarted);
}

void QuestHelper::OnQuestEnded(QuestInfo* quest) {
    if (!IsOwnQuest(quest)) return;
    SwitchOff(objectsDeactivateOnQuestEnded);
}

// Derived helpers override this; the base ignores progress.
void QuestHelper::OnTaskCompleted(QuestInfo*, const QuestTask&) {}

void QuestHelper::CheerBots(const std::vector<Ref<PatrollingBot>>& bots, bool hideDialog) {
    for (const Ref<PatrollingBot>& bot : bots)
        if (PatrollingBot* b = bot.Get()) {
            if (hideDialog) b->ShowDialog(false, "");
            b->ShowVictory();
        }
}

}  // namespace sky
