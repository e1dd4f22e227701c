#pragma once
// A quest helper for bots waiting to be saved: while its quest runs they
// show their speech bubble; when it ends they hide it and cheer.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/QuestHelper.h"

namespace sky {

class PatrollingBot;

class SaveBotsQuestHelper : public QuestHelper {
public:
    static void Describe(TypeBuilder<SaveBotsQuestHelper>& t);

    std::string dialogText;
    std::vector<Ref<PatrollingBot>> bots;

    void OnQuestStarted(QuestInfo* quest) override;
    void OnQuestEnded(QuestInfo* quest) override;
};

}  // namespace sky
