#pragma once
// A game controller for tests: keeps the granted resources in order, answers
// the level name, level number, currencies, stars, other held amounts, free
// slots, capacity, collected types, hero, loading flag, magic levels, magic
// damage bonuses (0 unless given), upgrade values, current school and
// difficulty modifier (1 unless given) it is given, and records the calls the hub, the screens, the pickups, the quest
// service, the tutorial, the cheat panel and the hero make (grants,
// withdrawals, bonuses, bags, info texts, restarts, wins, level loads,
// upgrades, taken star-track slots, deaths); sums the coins paid through
// AddSoftCurrency; answers the school a spell drop grants from
// `relevantSchools`; every other operation is inert. Withdrawals lower the
// held amounts, grants do not raise them. A school's magic level is the one
// given, else 1 + the tier of its upgrade (schoolUpgrades, set by
// UpgradePlayer), else 1. The upgrade list is the one given; an upgrade's
// price is the one given, else its settings' base cost plus a cost per tier,
// else -1; upgrades of spells the hero lacks are those listed. Coins are
// withdrawn only when they cover the amount, as the real controller does.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "flow/DropUnit.h"
#include "flow/IGameController.h"
#include "hero/PlayerController.h"
#include "tests/support/CallLog.h"

namespace sky::test {

class FakeGameController : public MonoBehaviour, public virtual IGameController {
public:
    static void Describe(TypeBuilder<FakeGameController>& t) { t.Base<MonoBehaviour>(); }

    std::string currentLevelName;
    std::map<MagicSchool, int> magicLevels;
    std::map<PlayerUpgrade, float> upgradeValues;
    std::map<MagicSchool, float> magicDamageBonuses;
    float difficultyModifier = 1.0f;
    MagicSchool currentMagic = MagicSchool::None;
    std::vector<DropUnit> addedResources;
    int softCurrency = 0;
    int hardCurrency = 0;
    int stars = 0;
    std::map<DropType, int> held;  // every other type
    int freeSlots = 1000000;
    int inventorySize = 1000000;
    int levelNumber = 0;
    std::set<DropType> collectedTypes;
    Ref<PlayerController> hero;
    bool levelLoading = false;
    std::map<PlayerUpgrade, int> tiers;
    std::map<MagicSchool, PlayerUpgrade> schoolUpgrades;  // schools without an entry have none
    std::map<DropType, MagicSchool> relevantSchools;      // types without an entry grant none
    int paidCoins = 0;                                     // the sum of AddSoftCurrency
    std::vector<PlayerUpgradeSettings> upgradeSettings;
    std::map<PlayerUpgrade, int> upgradeCosts;
    std::set<PlayerUpgrade> upgradesWithoutSpell;  // HasSpellByUpgradeType false
    CallLog log;

    bool IsResultScreenInProgress() const override { return resultScreen_; }
    void SetIsResultScreenInProgress(bool value) override {
        log.Add("SetIsResultScreenInProgress", value);
        resultScreen_ = value;
    }
    int GetCollectedLevelStars() const override { return 0; }
    int GetLevelStarsCount() const override { return 0; }
    std::vector<int>& GetCollectedWaySlots() override { return waySlots_; }
    void OnWaySlotCollected(int idx) override {
        log.Add("OnWaySlotCollected", idx);
        waySlots_.push_back(idx);
    }
    float GetDifficultyModifier() const override { return difficultyModifier; }
    void ApplyTemporaryBonus(TemporaryBonusType bonus) override { log.Add("ApplyTemporaryBonus", bonus); }
    void ApplyTemporaryBonus(TemporaryBonusType, float) override {}
    float GetTemporaryBonusesLength() const override { return 180.0f; }
    PlayerUpgradeSettings GetPlayerUpgradeSettings(PlayerUpgrade upgrade) const override {
        for (const PlayerUpgradeSettings& s : upgradeSettings)
            if (s.playerUpgrade == upgrade) return s;
        return {};
    }
    float GetPlayerUpgradeValue(PlayerUpgrade upgrade) const override {
        auto it = upgradeValues.find(upgrade);
        return it == upgradeValues.end() ? 0.0f : it->second;
    }
    void UpgradePlayer(PlayerUpgrade upgrade, int lvlUp) override {
        log.Add("UpgradePlayer", upgrade, lvlUp);
        tiers[upgrade] = lvlUp == -1 ? GetCurrUpgradeTier(upgrade) + 1 : lvlUp;
    }
    int GetCurrUpgradeTier(PlayerUpgrade upgrade) const override {
        const auto it = tiers.find(upgrade);
        return it == tiers.end() ? 0 : it->second;
    }
    int GetCurrUpgradeCost(PlayerUpgrade upgrade) const override {
        if (const auto it = upgradeCosts.find(upgrade); it != upgradeCosts.end()) return it->second;
        for (const PlayerUpgradeSettings& s : upgradeSettings)
            if (s.playerUpgrade == upgrade) return s.baseCost + GetCurrUpgradeTier(upgrade) * s.costPerTier;
        return -1;
    }
    bool IsUpgradeAvailable(PlayerUpgrade) const override { return false; }
    int GetMagicLevel(MagicSchool school) const override {
        if (auto it = magicLevels.find(school); it != magicLevels.end()) return it->second;
        const PlayerUpgrade upgrade = GetPlayerUpgrade(school);
        return upgrade == PlayerUpgrade::None ? 1 : 1 + GetCurrUpgradeTier(upgrade);
    }
    PlayerUpgrade GetPlayerUpgrade(MagicSchool school) const override {
        const auto it = schoolUpgrades.find(school);
        return it == schoolUpgrades.end() ? PlayerUpgrade::None : it->second;
    }
    float GetMagicDamageBonus(MagicSchool school) const override {
        auto it = magicDamageBonuses.find(school);
        return it == magicDamageBonuses.end() ? 0.0f : it->second;
    }
    const std::vector<PlayerUpgradeSettings>& GetPlayerUpgradesSettings() const override { return upgradeSettings; }
    bool HasSpellByUpgradeType(PlayerUpgrade upgrade) const override { return !upgradesWithoutSpell.contains(upgrade); }
    void HideLevelHints() override { log.Add("HideLevelHints"); }
    Ref<PlayerController> GetPlayerController() const override { return hero; }
    void SetPlayerController(PlayerController*) override {}
    int GetFreeInventorySlotsCount() const override { return freeSlots; }
    bool IsDropTypeCollected(DropType dropType) const override { return collectedTypes.contains(dropType); }
    int playerLevel = 1;
    int GetPlayerLevel() const override { return playerLevel; }
    void LoadLevel(int levelNumber) override { log.Add("LoadLevel", levelNumber); }
    void LoadLevel(const std::string& name, bool isRespawn) override {
        log.Add("LoadLevel", name, isRespawn);
        currentLevelName = name;
    }
    bool IsLevelLoadingStarted() const override { return levelLoading; }
    const std::vector<LevelInfo>& GetLevelInfos() const override { return levels_; }
    void GoToHub() override {}
    void LoadNextLevel(bool fromWinScreen) override { log.Add("LoadNextLevel", fromWinScreen); }
    void RestartLevel(bool onClick) override { log.Add("RestartLevel", onClick); }
    void RunLevel() override { log.Add("RunLevel"); }
    void AddExperience(int) override {}
    MagicSchool GetCurrentMagic() const override { return currentMagic; }
    void SetCurrentMagic(MagicSchool school) override {
        log.Add("SetCurrentMagic", school);
        currentMagic = school;
    }
    int GetSoftCurrencyAmount() const override { return softCurrency; }
    int GetHardCurrencyAmount() const override { return hardCurrency; }
    void SpawnInfoFloatingText(const std::string& text, bool ignoreDelay) override {
        log.Add("SpawnInfoFloatingText", text, ignoreDelay);
    }
    int GetResourceCount(DropType resType) const override {
        if (resType == DropType::SoftCurrency) return softCurrency;
        if (resType == DropType::HardCurrency) return hardCurrency;
        if (resType == DropType::Stars) return stars;
        const auto it = held.find(resType);
        return it == held.end() ? 0 : it->second;
    }
    std::string GetCurrentLevelName() const override { return currentLevelName; }
    int GetCurrentLevelNumber() const override { return levelNumber; }
    void WithdrawSoftCurrency(int amount) override {
        log.Add("WithdrawSoftCurrency", amount);
        if (softCurrency >= amount) softCurrency -= amount;
    }
    void WithdrawHardCurrency(int) override {}
    void WithdrawResource(DropType resType, int amount) override {
        log.Add("WithdrawResource", resType, amount);
        if (resType == DropType::SoftCurrency) softCurrency -= amount;
        else if (resType == DropType::HardCurrency) hardCurrency -= amount;
        else if (resType == DropType::Stars) stars -= amount;
        else held[resType] -= amount;
    }
    bool IsEnoughSoftCurrency(int) const override { return false; }
    bool IsEnoughHardCurrency(int) const override { return false; }
    void AddSoftCurrency(int amount) override {
        log.Add("AddSoftCurrency", amount);
        paidCoins += amount;
    }
    void AddHardCurrency(int amount) override { log.Add("AddHardCurrency", amount); }
    void AddResource(DropType resType, int amount) override {
        log.Add("AddResource", resType, amount);
        addedResources.push_back({resType, amount});
    }
    int GetCurrentInventorySize() const override { return inventorySize; }
    void EquipBag(int slotsCount) override { log.Add("EquipBag", slotsCount); }
    void ResetMagicState() override {}
    void Win() override { log.Add("Win"); }
    int GetStarsPerCurrentLevel() const override { return 0; }
    void OnPlayerDeath() override { log.Add("OnPlayerDeath"); }
    void OnQuestCompleted() override { log.Add("OnQuestCompleted"); }
    MagicSchool GetRelevantMagicSchool(DropType type) const override {
        const auto it = relevantSchools.find(type);
        return it == relevantSchools.end() ? MagicSchool::None : it->second;
    }

private:
    bool resultScreen_ = false;
    std::vector<int> waySlots_;
    std::vector<LevelInfo> levels_;
};

}  // namespace sky::test
