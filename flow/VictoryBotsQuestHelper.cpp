/*
 * Lets the base class handle each quest callback first, then makes the bots cheer if the quest
 * passes IsOwnQuest. The flag for CheerBots is true at the quest's end, false for a task.
 */
#include "flow/VictoryBotsQuestHelper.h"

#include "bots/PatrollingBot.h"
#include "flow/QuestInfo.h"

namespace sky {

void VictoryBotsQuestHelper::Describe(TypeBuilder<VictoryBotsQuestHelper>& t) {
    t.Base<QuestHelper>();
    t.Field("bots", &VictoryBotsQuestHelper::bots);
    t.Field("questTaskType", &VictoryBotsQuestHelper::questTaskType);
}

void VictoryBotsQuestHelper::OnQuestEnded(QuestInfo* quest) {
    QuestHelper::OnQuestEnded(quest);
    if (!IsOwnQuest(quest)) return;
    CheerBots(bots, true);
}

void VictoryBotsQuestHelper::OnTaskCompleted(QuestInfo* quest, const QuestTask& questTask) {
    QuestHelper::OnTaskCompleted(quest, questTask);
    // Tasks of other types in the same quest bring no cheer.
    if (!IsOwnQuest(quest) || questTask.questTaskType != questTaskType) return;
    CheerBots(bots, false);
}

}  // namespace sky
