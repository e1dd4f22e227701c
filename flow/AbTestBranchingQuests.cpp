/*
 * Describes the authored fields of an A/B quest group.
 */
#include "flow/AbTestBranchingQuests.h"

#include "flow/QuestInfo.h"

namespace sky {

void AbTestBranchingQuests::Describe(TypeBuilder<AbTestBranchingQuests>& t) {
    t.Field("Name", &AbTestBranchingQuests::Name);
    // Only the lower bound is checked; the chain's length is not known here.
    t.Field("IndexUpdatedQuest", &AbTestBranchingQuests::IndexUpdatedQuest).NonNegative();
    t.Field("BranchingQuests", &AbTestBranchingQuests::BranchingQuests);
}

}  // namespace sky
