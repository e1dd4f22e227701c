#pragma once
// An A/B group that fills one slot of the quest chain with one of several
// alternative quests, chosen once per player and stored. Authored as a list
// on the quest service; the chosen alternative is not authored.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class QuestInfo;

struct AbTestBranchingQuests {
    std::string Name;                          // label of the group
    int IndexUpdatedQuest = 0;                 // chain entry the group fills
    std::vector<Ref<QuestInfo>> BranchingQuests;  // the alternatives
    int IndexAbTestQuest = -1;                 // run time: the chosen alternative

    static void Describe(TypeBuilder<AbTestBranchingQuests>& t);
};

}  // namespace sky
