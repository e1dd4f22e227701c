#pragma once
// A quest helper on a trigger volume: every entry of the hero reports one
// move-to-point event (the quest counts it while a quest is current).
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/QuestHelper.h"

namespace sky {

class IQuestsManager;

class MoveToPointQuestHelper : public QuestHelper {
public:
    static void Describe(TypeBuilder<MoveToPointQuestHelper>& t);

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    Ref<IQuestsManager> questManager;
};

}  // namespace sky
