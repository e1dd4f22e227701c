/*
 * Describes one upgrade on offer as plain data and registers its fields by name with the type
 * builder.
 */
#pragma once
// Authored settings of one offered hero upgrade: effect per tier and prices.
#include <memory>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiFieldCodecs.h"
#include "flow/PlayerUpgrade.h"

namespace sky {

class Sprite;

struct PlayerUpgradeSettings {
    // None until authored, so an entry left blank stands for no upgrade.
    PlayerUpgrade playerUpgrade = PlayerUpgrade::None;
    std::shared_ptr<Sprite> icon;
    std::string title;
    float bonusPerTier = 0.0f;
    int baseCost = 0;
    int costPerTier = 0;

    static void Describe(TypeBuilder<PlayerUpgradeSettings>& t) {
        // The quoted names identify the fields to the builder; they are separate from the member
        // names and must follow the authored data.
        t.Field("playerUpgrade", &PlayerUpgradeSettings::playerUpgrade);
        t.Field("icon", &PlayerUpgradeSettings::icon);
        t.Field("title", &PlayerUpgradeSettings::title);
        t.Field("bonusPerTier", &PlayerUpgradeSettings::bonusPerTier);
        t.Field("baseCost", &PlayerUpgradeSettings::baseCost);
        t.Field("costPerTier", &PlayerUpgradeSettings::costPerTier);
    }
};

}  // namespace sky
