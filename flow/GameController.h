#pragma once
// The game-state service, a bean of "LoadingScene" alive for the whole run.
// It owns the save record and every number of the economy (coins, gems,
// stars and building resources, inventory capacity, collected drop types,
// equipped school, sessions, deaths, stealth time, reward-track slots), the
// hero upgrades, experience and timed bonuses, and the level flow: levels by
// number and by name, the two-stage loading routine behind the loading
// screen, level initialisation, restart, the win countdown and difficulty.
//
// The class is split by concern: GameController.cpp (lifecycle, record,
// economy), GameController_Levels.cpp (level flow), GameController_Progression.cpp
// (upgrades, experience, bonuses).
//
// Every service it calls may be missing (a subsystem not loaded): calls are
// guarded and skipped. Operations that need the hero (info text, spell
// grants, bonus countdown, stealth count) skip quietly without one.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "flow/IGameController.h"
#include "flow/PlayerSaves.h"
#include "hero/MagicSchool.h"
#include "ui/FloatingText.h"

namespace sky {

class AnalyticsManager;
class AsyncOperation;
class EventSO;
class IAdsManager;
class IDropManager;
class IEnemiesManager;
class IGameUIController;
class IPauseManager;
class IQuestsManager;
class ISoundManager;
class ITerrainPartsManager;
class LevelHintText;
class LevelSequence;
struct LevelInfo;

class GameController : public MonoBehaviour, public virtual IGameController {
public:
    static constexpr std::string_view PlayerSavesPrefsKey = "playerSaves";
    static constexpr int MaxUpgradesTier = 4;
    static constexpr float WinTimeDelay = 2.0f;
    static constexpr int StartInventorySize = 1000000;

    static void Describe(TypeBuilder<GameController>& t);

    GameController();

    // --- Settings (authored) -------------------------------------------------
    int defaultSoftCurrencyAmount = 0;
    int defaultHardCurrencyAmount = 0;
    int defaultInventorySize = 0;
    Ref<EventSO> goldPickupEventSO;   // raised when coins arrive through AddResource
    Ref<EventSO> staEventSo;          // raised when stars arrive
    Ref<EventSO> sceneEndEvent;       // the level-ended channel: held, never raised
    Ref<EventSO> progressWipedEvent;  // raised after a delete-all: a new game starts
    PrefabTemplate<FloatingText> lootFloatingTextPrefab;  // the info text, pooled under its root's name
    float infoTextMinInterval = 3.0f;
    Ref<LevelSequence> levels;        // levelsList and repeatingLevelsList
    float difficultyScalingPerRound = 1.0f;
    int expBase = 500;
    float expCoef1 = 1.2f;
    float expCoef2 = 2.0f;
    float temporaryBonusesLength = 180.0f;
    std::vector<PlayerUpgradeSettings> availableUpgrades;

    // --- IGameController -----------------------------------------------------
    bool IsResultScreenInProgress() const override { return isResultScreenInProgress; }
    void SetIsResultScreenInProgress(bool value) override { isResultScreenInProgress = value; }
    int GetCollectedLevelStars() const override { return starsPerLevel; }
    int GetLevelStarsCount() const override;
    std::vector<int>& GetCollectedWaySlots() override { return playerSaves.collectedWaySlots; }
    void OnWaySlotCollected(int idx) override;
    float GetDifficultyModifier() const override;
    void ApplyTemporaryBonus(TemporaryBonusType bonus) override;
    void ApplyTemporaryBonus(TemporaryBonusType bonus, float duration) override;
    float GetTemporaryBonusesLength() const override { return temporaryBonusesLength; }
    PlayerUpgradeSettings GetPlayerUpgradeSettings(PlayerUpgrade upgrade) const override;
    float GetPlayerUpgradeValue(PlayerUpgrade upgrade) const override;
    void UpgradePlayer(PlayerUpgrade upgrade, int lvlUp) override;
    int GetCurrUpgradeTier(PlayerUpgrade upgrade) const override;
    int GetCurrUpgradeCost(PlayerUpgrade upgrade) const override;
    bool IsUpgradeAvailable(PlayerUpgrade upgrade) const override;
    int GetMagicLevel(MagicSchool magicSchool) const override;
    PlayerUpgrade GetPlayerUpgrade(MagicSchool magicSchool) const override;
    float GetMagicDamageBonus(MagicSchool magicSchool) const override;
    const std::vector<PlayerUpgradeSettings>& GetPlayerUpgradesSettings() const override { return availableUpgrades; }
    bool HasSpellByUpgradeType(PlayerUpgrade upgrade) const override;
    void HideLevelHints() override;
    Ref<PlayerController> GetPlayerController() const override { return playerController; }
    void SetPlayerController(PlayerController* hero) override;
    int GetFreeInventorySlotsCount() const override;
    bool IsDropTypeCollected(DropType dropType) const override;
    int GetPlayerLevel() const override { return playerSaves.currentPlayerLevel; }
    void LoadLevel(int levelNumber) override;
    void LoadLevel(const std::string& name, bool isRespawn) override;
    bool IsLevelLoadingStarted() const override { return levelLoading; }
    const std::vector<LevelInfo>& GetLevelInfos() const override;
    void GoToHub() override;
    void LoadNextLevel(bool fromWinScreen) override;
    void RestartLevel(bool onClick) override;
    void RunLevel() override;
    void AddExperience(int amount) override;
    MagicSchool GetCurrentMagic() const override { return playerSaves.currentWeapon; }
    void SetCurrentMagic(MagicSchool currentMagic) override;
    int GetSoftCurrencyAmount() const override { return playerSaves.softCurrencyAmount; }
    int GetHardCurrencyAmount() const override { return playerSaves.hardCurrencyAmount; }
    void SpawnInfoFloatingText(const std::string& text, bool ignoreDelay) override;
    int GetResourceCount(DropType resType) const override;
    std::string GetCurrentLevelName() const override { return currentLevelName; }
    int GetCurrentLevelNumber() const override { return playerSaves.currentLevelNumber; }
    void WithdrawSoftCurrency(int amount) override;
    void WithdrawHardCurrency(int amount) override;
    void WithdrawResource(DropType resType, int amount) override;
    bool IsEnoughSoftCurrency(int neededAmount) const override { return playerSaves.softCurrencyAmount >= neededAmount; }
    bool IsEnoughHardCurrency(int neededAmount) const override { return playerSaves.hardCurrencyAmount >= neededAmount; }
    void AddSoftCurrency(int amount) override;
    void AddHardCurrency(int amount) override;
    void AddResource(DropType resType, int amount) override;
    int GetCurrentInventorySize() const override { return playerSaves.currentInventorySize; }
    void EquipBag(int slotsCount) override;
    void ResetMagicState() override;
    void Win() override;
    int GetStarsPerCurrentLevel() const override { return starsPerLevel; }
    void OnPlayerDeath() override;
    void OnQuestCompleted() override { Win(); }
    MagicSchool GetRelevantMagicSchool(DropType resType) const override;

    // --- Outside the interface -----------------------------------------------
    // The record under "playerSaves", compact JSON, replacing the previous text.
    void SaveGame();
    // Reads "playerSaves" into the record; writes nothing to it. Unreadable
    // fields take their new-game values (each named in an error) and the
    // stored text is kept as "playerSaves.bak".
    void LoadSaves();
    // Capacity 1,000,000, not saved.
    void SetCertainInventorySize() { playerSaves.currentInventorySize = StartInventorySize; }
    bool IsTemporaryBonusActive(TemporaryBonusType bonus) const;
    // Experience needed to leave the current hero level.
    int GetNeededExpForCurrLevel() const;
    const PlayerSaves& GetPlayerSaves() const { return playerSaves; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // Economy.
    void CountStealthTime(float dt);
    PlayerSaves NewGameRecord() const;
    void OnProgressWiped();

    // Level flow.
    bool HasLevelNamed(const std::string& name) const;
    Routine LevelLoader(std::shared_ptr<AsyncOperation> load);
    void EndFailedLoad(const std::string& error);
    void InitLevel();
    LevelInfo GetCurrentLevelInfo() const;
    void ApplyLightSettings(const LevelInfo& info);
    void ClearIceCubes();
    void ProcessWinTimer(float dt);

    // Progression.
    void CheckExp();
    void ProccessTemporaryBonuses(float dt);
    void ReapplyTemporaryBonuses();

    // Injected services.
    Ref<IDropManager> dropManager;
    Ref<IGameUIController> uiController;
    Ref<AnalyticsManager> analyticsManager;
    Ref<IQuestsManager> questsManager;
    Ref<ITerrainPartsManager> terrainPartsManager;
    Ref<ISoundManager> soundManager;
    Ref<IEnemiesManager> enemiesManager;
    Ref<IAdsManager> adsManager;
    Ref<IPauseManager> pauseManager;

    // The record and the run-time state.
    PlayerSaves playerSaves;
    Ref<PlayerController> playerController;
    int starsPerLevel = 0;
    float infoTextCooldown = 0.0f;
    int roundedStealthTime = 0;
    int reportedStealthMinutes = 0;
    std::string currentLevelName;
    std::string currentLevelTitle;
    int currentLevelScene = 0;  // handle of the loaded level scene; 0 while none
    bool levelLoading = false;
    float winTimer = -1.0f;
    bool isResultScreenInProgress = false;
    std::vector<Ref<LevelHintText>> levelHintTexts;
    // Time left per bonus, in the order first applied; entries stay for the run.
    std::vector<std::pair<TemporaryBonusType, float>> temporaryBonuses;
    std::vector<std::pair<MagicSchool, PlayerUpgrade>> schoolUpgrades;  // fixed at construction
};

}  // namespace sky
