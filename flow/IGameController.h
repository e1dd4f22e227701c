#pragma once
// The game-state service: save record, currencies, resources and inventory,
// hero level and upgrades, magic levels and damage bonus, timed bonuses and
// the level flow. Implemented by the game controller of "LoadingScene";
// callers hold it in an injected Ref<IGameController>. Operations in slot order.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "flow/DropType.h"
#include "flow/LevelInfo.h"
#include "flow/PlayerUpgrade.h"
#include "flow/PlayerUpgradeSettings.h"
#include "flow/TemporaryBonusType.h"
#include "framework/IBean.h"

namespace sky {

// Damage schools (32-bit values, stored); the hero subsystem defines the members.
enum class MagicSchool : int;
class PlayerController;

class IGameController : public virtual IBean {
public:
    // True from the first frame of the win countdown until the victory screen closes.
    virtual bool IsResultScreenInProgress() const = 0;
    virtual void SetIsResultScreenInProgress(bool value) = 0;
    // Stars added since the last level load.
    virtual int GetCollectedLevelStars() const = 0;
    // Stars the current level offers, counted as objects.
    virtual int GetLevelStarsCount() const = 0;
    // The save record's collected reward-track slots themselves (not a copy).
    virtual std::vector<int>& GetCollectedWaySlots() = 0;
    virtual void OnWaySlotCollected(int idx) = 0;
    virtual float GetDifficultyModifier() const = 0;
    // Starts a timed bonus of the default length, or of the given one.
    virtual void ApplyTemporaryBonus(TemporaryBonusType bonus) = 0;
    virtual void ApplyTemporaryBonus(TemporaryBonusType bonus, float duration) = 0;
    virtual float GetTemporaryBonusesLength() const = 0;
    // The first authored settings of the upgrade; all fields zero or empty when none.
    virtual PlayerUpgradeSettings GetPlayerUpgradeSettings(PlayerUpgrade upgrade) const = 0;
    virtual float GetPlayerUpgradeValue(PlayerUpgrade upgrade) const = 0;
    // lvlUp -1 raises the tier by one, any other value sets it.
    virtual void UpgradePlayer(PlayerUpgrade upgrade, int lvlUp) = 0;
    virtual int GetCurrUpgradeTier(PlayerUpgrade upgrade) const = 0;
    virtual int GetCurrUpgradeCost(PlayerUpgrade upgrade) const = 0;
    virtual bool IsUpgradeAvailable(PlayerUpgrade upgrade) const = 0;
    virtual int GetMagicLevel(MagicSchool magicSchool) const = 0;
    virtual PlayerUpgrade GetPlayerUpgrade(MagicSchool magicSchool) const = 0;
    virtual float GetMagicDamageBonus(MagicSchool magicSchool) const = 0;
    // The authored upgrade list itself.
    virtual const std::vector<PlayerUpgradeSettings>& GetPlayerUpgradesSettings() const = 0;
    virtual bool HasSpellByUpgradeType(PlayerUpgrade upgrade) const = 0;
    virtual void HideLevelHints() = 0;
    // The hero of the current level (empty before any hero exists).
    virtual Ref<PlayerController> GetPlayerController() const = 0;
    virtual void SetPlayerController(PlayerController* playerController) = 0;
    virtual int GetFreeInventorySlotsCount() const = 0;
    virtual bool IsDropTypeCollected(DropType dropType) const = 0;
    virtual int GetPlayerLevel() const = 0;
    // Loads the level of a number and stores the number.
    virtual void LoadLevel(int levelNumber) = 0;
    // Loads a level scene by name.
    virtual void LoadLevel(const std::string& name, bool isRespawn) = 0;
    virtual bool IsLevelLoadingStarted() const = 0;
    virtual const std::vector<LevelInfo>& GetLevelInfos() const = 0;
    virtual void GoToHub() = 0;
    virtual void LoadNextLevel(bool fromWinScreen) = 0;
    virtual void RestartLevel(bool onClick) = 0;
    virtual void RunLevel() = 0;
    virtual void AddExperience(int amount) = 0;
    virtual MagicSchool GetCurrentMagic() const = 0;
    virtual void SetCurrentMagic(MagicSchool currentMagic) = 0;
    virtual int GetSoftCurrencyAmount() const = 0;
    virtual int GetHardCurrencyAmount() const = 0;
    virtual void SpawnInfoFloatingText(const std::string& text, bool ignoreDelay) = 0;
    virtual int GetResourceCount(DropType resType) const = 0;
    // Scene name of the current level.
    virtual std::string GetCurrentLevelName() const = 0;
    virtual int GetCurrentLevelNumber() const = 0;
    virtual void WithdrawSoftCurrency(int amount) = 0;
    virtual void WithdrawHardCurrency(int amount) = 0;
    virtual void WithdrawResource(DropType resType, int amount) = 0;
    virtual bool IsEnoughSoftCurrency(int neededAmount) const = 0;
    virtual bool IsEnoughHardCurrency(int neededAmount) const = 0;
    virtual void AddSoftCurrency(int amount) = 0;
    virtual void AddHardCurrency(int amount) = 0;
    // The central sink of every pickup, reward and grant.
    virtual void AddResource(DropType resType, int amount) = 0;
    virtual int GetCurrentInventorySize() const = 0;
    virtual void EquipBag(int slotsCount) = 0;
    virtual void ResetMagicState() = 0;
    virtual void Win() = 0;
    virtual int GetStarsPerCurrentLevel() const = 0;
    virtual void OnPlayerDeath() = 0;
    virtual void OnQuestCompleted() = 0;
    // The school a spell drop type grants; `None` for every other type.
    virtual MagicSchool GetRelevantMagicSchool(DropType resType) const = 0;
};

}  // namespace sky
