// GameController: hero upgrades, magic levels, experience and timed bonuses.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/EnumTable.h"
#include "flow/GameController.h"
#include "flow/IQuestsManager.h"
#include "hero/PlayerController.h"
#include "hero/WeaponInfo.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"
#include "world/ITerrainPartsManager.h"

namespace sky {
namespace {

// Turns the upgrades, experience and bonus times held by the controller into prices, levels and
// effects on the hero. Upgrade tiers are stored in the save record, while prices and bonuses are
// worked out from them and the authored settings on request. Magic levels are the same tiers seen
// through the school-to-upgrade table. Experience is added first and then exchanged for levels,
// after which the interface and the record are updated. Timed bonuses live in a list outside the
// record: applying one sets its time, a per-frame step runs it down, and a level load puts the
// unfinished ones back on the hero.
bool IsMagicUpgrade(PlayerUpgrade upgrade) {
    switch (upgrade) {
        case PlayerUpgrade::FireMagic:
        case PlayerUpgrade::FrostMagic:
        case PlayerUpgrade::PoisonMagic:
        case PlayerUpgrade::ElectricityMagic:
        case PlayerUpgrade::TelekinesisMagic:
            return true;
        default:
            return false;
    }
}

}  // namespace

// --- Upgrades ----------------------------------------------------------------------

PlayerUpgradeSettings GameController::GetPlayerUpgradeSettings(PlayerUpgrade upgrade) const {
    for (const PlayerUpgradeSettings& s : availableUpgrades)
        if (s.playerUpgrade == upgrade) return s;
    // Every field zero or empty (the upgrade field too, which reads as MoveSpeed).
    PlayerUpgradeSettings none;
    none.playerUpgrade = static_cast<PlayerUpgrade>(0);
    return none;
}

// An upgrade never bought has no entry in the record and reads as tier 0.
int GameController::GetCurrUpgradeTier(PlayerUpgrade upgrade) const {
    for (const PlayerUpgradeInfo& u : playerSaves.playerUpgrades)
        if (u.playerUpgrade == upgrade) return u.level;
    return 0;
}

int GameController::GetCurrUpgradeCost(PlayerUpgrade upgrade) const {
    const auto it = std::find_if(availableUpgrades.begin(), availableUpgrades.end(),
                                 [upgrade](const PlayerUpgradeSettings& s) { return s.playerUpgrade == upgrade; });
    // -1 marks an upgrade without settings, so it cannot be confused with a free one.
    if (it == availableUpgrades.end()) return -1;
    // The price of the next tier grows in a straight line: base 100 and 50 per tier cost 200 at
    // tier 2.
    return it->baseCost + GetCurrUpgradeTier(upgrade) * it->costPerTier;
}

bool GameController::IsUpgradeAvailable(PlayerUpgrade upgrade) const {
    // Tiers 0 to 3 can still be raised; at 4 the answer is no, however many coins there are.
    if (GetCurrUpgradeTier(upgrade) >= MaxUpgradesTier) return false;
    return playerSaves.softCurrencyAmount >= GetCurrUpgradeCost(upgrade);
}

float GameController::GetPlayerUpgradeValue(PlayerUpgrade upgrade) const {
    const auto it = std::find_if(availableUpgrades.begin(), availableUpgrades.end(),
                                 [upgrade](const PlayerUpgradeSettings& s) { return s.playerUpgrade == upgrade; });
    if (it == availableUpgrades.end()) return 0.0f;
    // The total over all bought tiers, not the gain of the last one: 0.1 per tier at tier 3 gives
    // 0.3.
    return it->bonusPerTier * static_cast<float>(GetCurrUpgradeTier(upgrade));
}

// A lvlUp of -1 raises the tier by one; other values set it outright, so 3 on tier 1 gives 3.
// Neither coins nor MaxUpgradesTier are looked at here, so a caller that sells upgrades asks
// IsUpgradeAvailable first and withdraws the price itself.
void GameController::UpgradePlayer(PlayerUpgrade upgrade, int lvlUp) {
    // 1-3.
    auto& bought = playerSaves.playerUpgrades;
    auto it = std::find_if(bought.begin(), bought.end(),
                           [upgrade](const PlayerUpgradeInfo& u) { return u.playerUpgrade == upgrade; });
    if (it == bought.end()) {
        bought.push_back({upgrade, lvlUp == -1 ? 1 : lvlUp});
        // push_back may move the vector's storage, so the iterator is taken again before it is
        // read.
        it = bought.end() - 1;
    } else {
        it->level = lvlUp == -1 ? it->level + 1 : lvlUp;
    }
    const int level = it->level;
    // 4-8.
    if (analyticsManager) analyticsManager->SendPlayerUpgradeEvent(EnumToString(upgrade), level);
    // Saved before the panel, the quests and the hero are told, so the record already holds the
    // new tier when they react.
    SaveGame();
    if (IsMagicUpgrade(upgrade) && uiController) uiController->RefreshSkillsPanel();
    if (questsManager) questsManager->OnPlayerUpgraded();
    if (PlayerController* hero = playerController.Get()) hero->OnLevelUp();
}

// --- Magic levels ----------------------------------------------------------------------

PlayerUpgrade GameController::GetPlayerUpgrade(MagicSchool magicSchool) const {
    for (const auto& [school, upgrade] : schoolUpgrades)
        if (school == magicSchool) return upgrade;
    return PlayerUpgrade::None;
}

// Levels start at 1: an unbought school is level 1 and tier 3 is level 4. A school with no upgrade
// of its own stays at 1.
int GameController::GetMagicLevel(MagicSchool magicSchool) const {
    const PlayerUpgrade upgrade = GetPlayerUpgrade(magicSchool);
    if (upgrade == PlayerUpgrade::None) return 1;
    return GetCurrUpgradeTier(upgrade) + 1;
}

float GameController::GetMagicDamageBonus(MagicSchool magicSchool) const {
    const PlayerController* hero = playerController.Get();
    if (!hero) return 0.0f;
    const Ref<WeaponInfo> weapon = hero->GetWeaponInfo(magicSchool);
    if (!weapon) return 0.0f;
    // Subtracting 1 turns the level back into the tier, so an unbought school adds nothing. At
    // tier 3 with 5 per level the bonus is 15.
    return weapon->damageBonusPerLevel * static_cast<float>(GetMagicLevel(magicSchool) - 1);
}

bool GameController::HasSpellByUpgradeType(PlayerUpgrade upgrade) const {
    // Upgrades that are not magic need no spell, so they pass even without a hero. Magic ones need
    // a hero who has the matching school.
    if (!IsMagicUpgrade(upgrade)) return true;
    const PlayerController* hero = playerController.Get();
    for (const auto& [school, schoolUpgrade] : schoolUpgrades)
        if (schoolUpgrade == upgrade) return hero && hero->HasSpell(school);
    return false;
}

void GameController::ResetMagicState() {
    if (PlayerController* hero = playerController.Get()) hero->ResetArmsState();
    if (uiController) {
        uiController->ResetSkillsPanelState();
        uiController->InitSkills();
    }
}

// --- Experience --------------------------------------------------------------------------

int GameController::GetNeededExpForCurrLevel() const {
    // With the default settings, level 1 needs 500, level 2 needs 1.44 * 500 = 720 and level 3
    // needs 1036 after rounding down.
    const float growth = std::pow(expCoef1, expCoef2 * static_cast<float>(playerSaves.currentPlayerLevel - 1));
    return static_cast<int>(std::floor(growth * static_cast<float>(expBase)));
}

void GameController::AddExperience(int amount) {
    playerSaves.currentPlayerExp += amount;
    // Runs before the arrows are spawned, so they are given the level and the remainder left after
    // any level-up.
    CheckExp();
    if (uiController)
        uiController->SpawnExpArrows(playerSaves.currentPlayerLevel, playerSaves.currentPlayerExp,
                                     GetNeededExpForCurrLevel(), amount);
    SaveGame();
}

void GameController::CheckExp() {
    int needed = GetNeededExpForCurrLevel();
    // A level that needs nothing (no base, a growth below 1 worn down to 0)
    // would be passed forever: the level-up stops there.
    if (needed <= 0 || playerSaves.currentPlayerExp < needed) return;
    // One gain can pass several levels. From level 1 with 1300 points, 500 and then 720 are paid,
    // leaving level 3 with 80. The price is subtracted before it is worked out again, because it
    // depends on the level just raised.
    while (needed > 0 && playerSaves.currentPlayerExp >= needed) {
        playerSaves.currentPlayerLevel += 1;
        playerSaves.currentPlayerExp -= needed;
        needed = GetNeededExpForCurrLevel();
    }
    // Told once per gain, however many levels were passed.
    if (uiController) uiController->OnPlayerLevelUp();
    if (terrainPartsManager) terrainPartsManager->OnPlayerLevelChanged();
}

// --- Timed bonuses -------------------------------------------------------------------------

void GameController::ApplyTemporaryBonus(TemporaryBonusType bonus) { ApplyTemporaryBonus(bonus, temporaryBonusesLength); }

// Times do not add up: a bonus with 40 seconds left that is applied again for 180 has 180, not
// 220. The hero is told in both cases, which also revives an entry that had run out.
void GameController::ApplyTemporaryBonus(TemporaryBonusType bonus, float duration) {
    auto it = std::find_if(temporaryBonuses.begin(), temporaryBonuses.end(),
                           [bonus](const auto& entry) { return entry.first == bonus; });
    if (it == temporaryBonuses.end()) {
        temporaryBonuses.emplace_back(bonus, duration);
    } else {
        it->second = duration;  // a second pickup restarts the bonus
    }
    if (uiController) uiController->AddBuffIndication(bonus, duration, duration);
    if (PlayerController* hero = playerController.Get()) hero->ApplyTemporaryBonus(bonus);
}

// Being listed is not enough, since spent entries remain with a time of zero or less.
bool GameController::IsTemporaryBonusActive(TemporaryBonusType bonus) const {
    return std::any_of(temporaryBonuses.begin(), temporaryBonuses.end(),
                       [bonus](const auto& entry) { return entry.first == bonus && entry.second > 0.0f; });
}

void GameController::ProccessTemporaryBonuses(float dt) {
    PlayerController* hero = playerController.Get();
    // Frozen without a hero and while it is dead (through the death screen).
    if (!hero || hero->IsDead()) return;
    // The loop walks a copy and looks each entry up again, so a cancellation that changes the list
    // cannot invalidate the iteration.
    const std::vector<std::pair<TemporaryBonusType, float>> snapshot = temporaryBonuses;
    for (const auto& [bonus, unused] : snapshot) {
        auto it = std::find_if(temporaryBonuses.begin(), temporaryBonuses.end(),
                               [bonus](const auto& entry) { return entry.first == bonus; });
        if (it == temporaryBonuses.end()) continue;
        // Counted on the live entry; the copy supplies only the bonus types and their order.
        it->second -= dt;
        if (it->second <= 0.0f) {
            // The hero may have gone with an earlier cancellation.
            if (PlayerController* h = playerController.Get()) h->CancelTemporaryBonus(bonus);
        }
    }
}

// Calls the hero directly instead of this class's ApplyTemporaryBonus, which would restart the
// clock. A bonus with 40 seconds left is shown as 40 out of the standard length and goes on from
// there.
void GameController::ReapplyTemporaryBonuses() {
    for (const auto& [bonus, timeLeft] : temporaryBonuses) {
        // Entries that ran out earlier stay in the list and must not come back with a new level.
        if (timeLeft <= 0.0f) continue;
        if (uiController) uiController->AddBuffIndication(bonus, timeLeft, temporaryBonusesLength);
        if (PlayerController* hero = playerController.Get()) hero->ApplyTemporaryBonus(bonus);
    }
}

}  // namespace sky
