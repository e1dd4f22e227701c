#pragma once
// A bought upgrade tier in the save record (1 or more; no entry is tier 0).
#include "flow/PlayerUpgrade.h"

namespace sky {

struct PlayerUpgradeInfo {
    PlayerUpgrade playerUpgrade = PlayerUpgrade::None;
    int level = 0;

    void Reflect(auto& v) {
        v("playerUpgrade", playerUpgrade);
        v("level", level);
    }
    bool operator==(const PlayerUpgradeInfo&) const = default;
};

}  // namespace sky
