#pragma once
// The achievements' stored record under "achievementsState": one state per
// tier seen, in the order the states were created; states of ids no tier
// has any more are carried along unchanged.
#include <vector>

#include "flow/AchievementState.h"

namespace sky {

struct AchievementsState {
    std::vector<AchievementState> AchievementsStates;

    void Reflect(auto& v) { v("AchievementsStates", AchievementsStates); }
};

}  // namespace sky
