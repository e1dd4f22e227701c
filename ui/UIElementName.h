/*
 * Gives interface elements fixed numeric tags and lists the name of each one, so that the enum
 * helpers can work with both forms.
 */
#pragma once
// Tags of the switchable views of the HUD and screens (compared by value).
#include "engine/core/EnumTable.h"

namespace sky {

// Values are written out, so a member can be added in a gap without shifting the others. They are
// not contiguous (11 is followed by 70), so they do not serve as array indexes. Zero is coins, not
// none: a value-initialized tag names a real element, and a field meant to start empty has to be
// set to none explicitly.
enum class UIElementName : int {
    coins = 0,
    gems = 1,
    resourceHolder = 2,
    enemiesCounter = 3,
    dialog = 4,
    questsHolder = 5,
    heroUpgrades = 6,
    spellsShop = 7,
    spellsInventory = 8,
    achievementsScreen = 9,
    theWayScreen = 10,
    starsLabel = 11,
    settingButton = 70,
    inventoryButton = 71,
    achievementsButton = 72,
    upgradesButton = 73,
    theWayButton = 74,
    settingsPanel = 80,
    progressBar = 90,
    controls = 100,
    aim = 101,
    buffs = 102,
    levelHint = 200,
    none = 1000,
};

// Kept in step with the enum by hand: a new tag needs its own row here, or this table has no name
// for it.
template <>
struct EnumTraits<UIElementName> {
    static constexpr EnumMember<UIElementName> members[] = {
        {UIElementName::coins, "coins"},
        {UIElementName::gems, "gems"},
        {UIElementName::resourceHolder, "resourceHolder"},
        {UIElementName::enemiesCounter, "enemiesCounter"},
        {UIElementName::dialog, "dialog"},
        {UIElementName::questsHolder, "questsHolder"},
        {UIElementName::heroUpgrades, "heroUpgrades"},
        {UIElementName::spellsShop, "spellsShop"},
        {UIElementName::spellsInventory, "spellsInventory"},
        {UIElementName::achievementsScreen, "achievementsScreen"},
        {UIElementName::theWayScreen, "theWayScreen"},
        {UIElementName::starsLabel, "starsLabel"},
        {UIElementName::settingButton, "settingButton"},
        {UIElementName::inventoryButton, "inventoryButton"},
        {UIElementName::achievementsButton, "achievementsButton"},
        {UIElementName::upgradesButton, "upgradesButton"},
        {UIElementName::theWayButton, "theWayButton"},
        {UIElementName::settingsPanel, "settingsPanel"},
        {UIElementName::progressBar, "progressBar"},
        {UIElementName::controls, "controls"},
        {UIElementName::aim, "aim"},
        {UIElementName::buffs, "buffs"},
        {UIElementName::levelHint, "levelHint"},
        {UIElementName::none, "none"},
    };
};

}  // namespace sky
