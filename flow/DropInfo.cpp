/*
 * Rolls each row of a loot table on its own, so one draw can give several units, the same type
 * twice, or nothing.
 */
#include "flow/DropInfo.h"

#include <algorithm>

#include "engine/math/Random.h"

namespace sky {

std::vector<DropUnit> DropInfo::GetRandomDrop() const {
    std::vector<DropUnit> result;
    for (const DropUnitInfo& row : possibleDrop) {
        // With a chance of 0.3, a roll of 0.29 drops and 0.3 does not.
        if (Random::value() >= row.DropChance) continue;
        // Random::Range(int, int) gives AmountMin for an empty or reversed range.
        result.push_back({row.DropType, Random::Range(row.AmountMin, row.AmountMax)});
    }
    return result;
}

// Ignores the chance: a listed type counts even at 0.
bool DropInfo::ContainsDrop(DropType dropType) const {
    return std::any_of(possibleDrop.begin(), possibleDrop.end(),
                       [dropType](const DropUnitInfo& row) { return row.DropType == dropType; });
}

}  // namespace sky
