#pragma once
// The stored progress of one achievement tier: one entry per task, in task
// order.
#include <string>
#include <vector>

namespace sky {

struct AchievementState {
    std::string ID;
    std::vector<int> Progress;

    void Reflect(auto& v) {
        v("ID", ID);
        v("Progress", Progress);
    }
};

}  // namespace sky
