#pragma once
// A level component that makes the scene react to one quest. The quest
// service finds every helper of the loaded scenes, inactive ones included,
// and calls each for every quest; a helper acts only for the quest whose
// `id` equals its own quest's. The base switches its own object on and some
// objects off when its quest starts, and others off when it ends.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class PatrollingBot;
class QuestInfo;
struct QuestTask;

class QuestHelper : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<QuestHelper>& t);

    Ref<QuestInfo> questInfo;  // the quest this helper serves
    std::vector<Ref<GameObject>> objectsDeactivateOnQuestStarted;
    std::vector<Ref<GameObject>> objectsDeactivateOnQuestEnded;

    virtual void OnQuestStarted(QuestInfo* quest);
    virtual void OnQuestEnded(QuestInfo* quest);
    virtual void OnTaskCompleted(QuestInfo* quest, const QuestTask& questTask);

protected:
    // The quest is this helper's own (compared by id).
    bool IsOwnQuest(const QuestInfo* quest) const;
    // Every live bot hides its speech bubble (when asked) and plays its victory animation.
    static void CheerBots(const std::vector<Ref<PatrollingBot>>& bots, bool hideDialog);
};

}  // namespace sky
