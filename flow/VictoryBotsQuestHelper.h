#pragma once
// A quest helper whose bots cheer when its quest ends (hiding their speech
// bubble) and when a task of one kind of its quest is done.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/QuestHelper.h"
#include "flow/QuestTaskType.h"

namespace sky {

class PatrollingBot;

class VictoryBotsQuestHelper : public QuestHelper {
public:
    static void Describe(TypeBuilder<VictoryBotsQuestHelper>& t);

    std::vector<Ref<PatrollingBot>> bots;
    QuestTaskType questTaskType = QuestTaskType::HackSources;

    void OnQuestEnded(QuestInfo* quest) override;
    void OnTaskCompleted(QuestInfo* quest, const QuestTask& questTask) override;
};

}  // namespace sky
