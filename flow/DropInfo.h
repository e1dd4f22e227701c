#pragma once
// A drop table: rows rolled independently, each by its own chance. Owned by
// its asset; bots, props, chests and spots each hold one and never change it.
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"
#include "flow/DropType.h"
#include "flow/DropUnit.h"
#include "flow/DropUnitInfo.h"

namespace sky {

class DropInfo : public DataAsset {
public:
    static void Describe(TypeBuilder<DropInfo>& t) {
        t.Base<DataAsset>();
        t.Field("possibleDrop", &DropInfo::possibleDrop);
    }

    std::vector<DropUnitInfo> possibleDrop;

    // One roll: per row in order a draw in [0, 1]; below the row's chance it
    // drops an amount in [AmountMin, AmountMax) (AmountMin when the range is
    // empty). Rows are never merged.
    std::vector<DropUnit> GetRandomDrop() const;
    // Whether a row has the type, whatever its chance.
    bool ContainsDrop(DropType dropType) const;
};

}  // namespace sky
