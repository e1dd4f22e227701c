#pragma once
// A quest helper that reports an interaction the scene finishes (an
// animation or timeline signal, a button calls CompleteQuest) and switches
// itself off a set delay after its quest ended (at once without a delay).
// Its objects to switch off at the quest's end stay as they are.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/QuestHelper.h"

namespace sky {

class IQuestsManager;

class InteractQuestHelper : public QuestHelper {
public:
    static void Describe(TypeBuilder<InteractQuestHelper>& t);

    float helperDeactivationDelay = -1.0f;  // seconds after the quest's end; -1: at once

    // Reports one interaction; the helper goes `delayTime` s after its quest ends.
    void CompleteQuest(float delayTime);
    void OnQuestEnded(QuestInfo* quest) override;

protected:
    void Start() override;
    void Update() override;

    Ref<IQuestsManager> questManager;
    bool questCompleted = false;
};

}  // namespace sky
