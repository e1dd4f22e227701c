#pragma once
// Binds a quest to the tutorial phase that starts with it. Authored in the
// tutorial service's list; quests are compared by id.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/QuestInfo.h"
#include "flow/TutorialPhaseName.h"

namespace sky {

struct QuestWithTutor {
    Ref<QuestInfo> quest;
    TutorialPhaseName phaseName = TutorialPhaseName::none;

    // The quest's id; empty without a quest.
    std::string QuestID() const { return quest ? quest->id : std::string(); }
    TutorialPhaseName PhaseName() const { return phaseName; }

    static void Describe(TypeBuilder<QuestWithTutor>& t) {
        t.Field("quest", &QuestWithTutor::quest).NotEmpty();
        t.Field("phaseName", &QuestWithTutor::phaseName);
    }
};

}  // namespace sky
