#pragma once
// One entry of the loot catalogue: the pickup a drop type spawns, the icon
// screens show for it and whether a throw may add extra items. An entry
// asked for and absent is this record's defaults.
#include <memory>

#include "engine/core/PrefabTemplate.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiFieldCodecs.h"
#include "flow/DropType.h"
#include "flow/LootObject.h"

namespace sky {

class Sprite;

struct WorldLootInfo {
    sky::DropType dropType = sky::DropType::SoftCurrency;
    // A pickup prefab with a LootObject on its root; copies are pooled under the root's name.
    PrefabTemplate<LootObject> lootObjectPrefab;
    std::shared_ptr<Sprite> icon;
    bool extraAmountAvailable = false;

    static void Describe(TypeBuilder<WorldLootInfo>& t) {
        t.Field("dropType", &WorldLootInfo::dropType);
        t.Field("lootObjectPrefab", &WorldLootInfo::lootObjectPrefab);
        t.Field("icon", &WorldLootInfo::icon);
        t.Field("extraAmountAvailable", &WorldLootInfo::extraAmountAvailable);
    }
};

}  // namespace sky
