#pragma once
// An A/B group that fills one slot of the quest chain with one of several
// alternative quests, chosen once per player and stored. Authored as a list
// on the quest service, which gives the record its field table together
// with the quest asset class.
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace sky {

class QuestInfo;

struct AbTestBranchingQuests {
    std::string Name;                          // label of the group
    int IndexUpdatedQuest = 0;                 // chain entry the group fills
    std::vector<Ref<QuestInfo>> BranchingQuests;  // the alternatives
    int IndexAbTestQuest = -1;                 // run time: the chosen alternative
};

}  // namespace sky
