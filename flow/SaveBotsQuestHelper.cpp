/*
 * Ties a group of bots to one quest: its start makes them show a line of dialog, its end makes
 * them cheer.
 */
#include "flow/SaveBotsQuestHelper.h"

#include "bots/PatrollingBot.h"
#include "flow/QuestInfo.h"

namespace sky {

void SaveBotsQuestHelper::Describe(TypeBuilder<SaveBotsQuestHelper>& t) {
    t.Base<QuestHelper>();
    t.Field("dialogText", &SaveBotsQuestHelper::dialogText);
    t.Field("bots", &SaveBotsQuestHelper::bots);
}

void SaveBotsQuestHelper::OnQuestStarted(QuestInfo* quest) {
    QuestHelper::OnQuestStarted(quest);
    // The base handler has already run for whichever quest was reported; only the bots' part is
    // limited to this helper's own quest.
    if (!IsOwnQuest(quest)) return;
    for (const Ref<PatrollingBot>& bot : bots)
        if (PatrollingBot* b = bot.Get()) b->ShowDialog(true, dialogText);
}

void SaveBotsQuestHelper::OnQuestEnded(QuestInfo* quest) {
    QuestHelper::OnQuestEnded(quest);
    if (!IsOwnQuest(quest)) return;
    CheerBots(bots, true);
}

}  // namespace sky
