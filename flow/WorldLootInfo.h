#pragma once
// One entry of the loot catalogue: the pickup a drop type spawns, the icon
// screens show for it and whether a throw may add extra items. An entry
// asked for and absent is this record's defaults.
#include <memory>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiFieldCodecs.h"
#include "flow/DropType.h"

namespace sky {

class Sprite;

struct WorldLootInfo {
    sky::DropType dropType = sky::DropType::SoftCurrency;
    Ref<Prefab> lootObjectPrefab;  // a pickup prefab; pooled under its object name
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
