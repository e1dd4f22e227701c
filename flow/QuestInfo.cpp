/*
 * Registers a quest's authored fields by name and tells which task kinds may advance without a
 * parameter. The live progress list is not registered, because it belongs to the running game and
 * not to the asset.
 */
#include "flow/QuestInfo.h"

#include <algorithm>

namespace sky {

// A linear search of the fixed list: HookPoint gives true, KillEnemies gives false, and so does a
// kind added to the enum but not to the list.
bool QuestInfo::IsTaskWithoutParam(QuestTaskType type) {
    return std::find(QuestTasksWithoutParam.begin(), QuestTasksWithoutParam.end(), type) !=
           QuestTasksWithoutParam.end();
}

void QuestInfo::Describe(TypeBuilder<QuestInfo>& t) {
    t.Base<DataAsset>();
    t.Field("id", &QuestInfo::id);
    t.Field("questName", &QuestInfo::questName);
    t.Field("questDescription", &QuestInfo::questDescription);
    t.Field("questTasks", &QuestInfo::questTasks);
    t.Field("rewardsList", &QuestInfo::rewardsList);
    t.Field("bonus", &QuestInfo::bonus);
    t.Field("resourcesToUnlock", &QuestInfo::resourcesToUnlock);
    t.Field("newDifficultyScale", &QuestInfo::newDifficultyScale);
    t.Field("uiElementToUnlock", &QuestInfo::uiElementToUnlock);
    t.Field("meansOfActivation", &QuestInfo::meansOfActivation);
    t.Field("cameraHintMovePosition", &QuestInfo::cameraHintMovePosition);
    t.Field("showCompletionScreen", &QuestInfo::showCompletionScreen);
    t.Field("isLoopable", &QuestInfo::isLoopable);
    t.Field("currencyCheckAmount", &QuestInfo::currencyCheckAmount);
    t.Field("playerRespawnPosition", &QuestInfo::playerRespawnPosition);
    t.Field("playerRespawnRotation", &QuestInfo::playerRespawnRotation);
}

}  // namespace sky
