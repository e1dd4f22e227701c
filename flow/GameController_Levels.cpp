// GameController: levels by number and by name, the loading routine, level
// initialisation, restart, winning, the next level, difficulty and stars.
#include <algorithm>
#include <cmath>
#include <limits>

#include "bots/IEnemiesManager.h"
#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSettings.h"
#include "flow/ActivatableContainer.h"
#include "flow/DropInfo.h"
#include "flow/GameController.h"
#include "flow/IDropManager.h"
#include "flow/IQuestsManager.h"
#include "flow/LevelSequence.h"
#include "flow/LootObject.h"
#include "framework/IPauseManager.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "hero/IceCube.h"
#include "hero/PlayerController.h"
#include "services/AnalyticsManager.h"
#include "services/IAdsManager.h"
#include "ui/IGameUIController.h"
#include "world/LevelHintText.h"

namespace sky {
namespace {

// Swaps one level scene for another and brings the new level to a playable state. LoadLevel by
// number picks a scene name and hands it to LoadLevel by name, which unloads the old scene, clears
// loot, cubes and pools, and starts the LevelLoader routine. That routine fills the loading bar,
// activates the scene and calls InitLevel, which finds the hero and refreshes the services. The
// levelLoading flag spans the whole run and turns away a second load. Winning, restarting and
// moving on lead back into the same path, with the level number kept in the save record.
constexpr float kFirstStageTarget = 0.85f;
// Seconds of summed frame time after which the first stage ends, whatever value the bar has
// reached.
constexpr float kFirstStageLimit = 3.0f;
constexpr float kSecondStageSpeed = 2.0f;
constexpr float kFullBarPause = 0.5f;

// A difference below the larger of one millionth of the larger magnitude and
// eight times the smallest positive float.
bool Approximately(float a, float b) {
    // The tolerance scales with the values: near 0.85 it is about 0.00000085. The tiny second term
    // keeps the strict comparison true when both values are zero.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
}

// GetLevelInfos returns a reference, so the empty fallback must outlive the call; a local vector
// would leave it dangling.
const std::vector<LevelInfo>& NoLevels() {
    static const std::vector<LevelInfo> empty;
    return empty;
}

}  // namespace

const std::vector<LevelInfo>& GameController::GetLevelInfos() const {
    const LevelSequence* sequence = levels.Get();
    return sequence ? sequence->levelsList : NoLevels();
}

// Compares scene names, not titles. Scenes that appear only in repeatingLevelsList give false,
// which matters to the counting at the end of LoadLevel by name.
bool GameController::HasLevelNamed(const std::string& name) const {
    const auto& list = GetLevelInfos();
    return std::any_of(list.begin(), list.end(), [&](const LevelInfo& l) { return l.levelName == name; });
}

// --- Choosing a level ------------------------------------------------------------

void GameController::LoadLevel(int levelNumber) {
    // Numbers are zero-based and may run past the list. With 10 levels and 3 repeating scenes,
    // number 14 gives (14 - 10) % 3 = 1, the second repeating scene. With no repeating scenes it
    // gives 14 % 10 = 4, the fifth level.
    const auto& list = GetLevelInfos();
    const int count = static_cast<int>(list.size());
    if (count == 0) {
        Log::Error("GameController: level {} asked for, but the level list is empty; nothing loads", levelNumber);
        return;
    }
    const std::vector<std::string> noRepeats;
    const auto& repeating = levels ? levels->repeatingLevelsList : noRepeats;
    if (levelNumber >= count && !repeating.empty()) {
        const int length = static_cast<int>(repeating.size());
        LoadLevel(repeating[static_cast<std::size_t>((levelNumber - count) % length)], false);
        // Set after the load call, because LoadLevel by name adds one to the number for a scene
        // outside levelsList. This assignment replaces that step with the number asked for.
        playerSaves.currentLevelNumber = levelNumber;
        SaveGame();
        return;
    }
    const LevelInfo& info = list[static_cast<std::size_t>(levelNumber % count)];
    LoadLevel(info.levelName, false);
    // Must follow the load call, which clears the title. GetCurrentLevelInfo later uses it to find
    // the list entry.
    currentLevelTitle = info.levelTitle;
    playerSaves.currentLevelNumber = levelNumber;
    SaveGame();
}

void GameController::LoadLevel(const std::string& name, bool isRespawn) {
    // One load at a time: the flag is set below and cleared only when LevelLoader finishes or
    // EndFailedLoad runs. A request in between is dropped without a message.
    if (levelLoading) return;
    // Refused before anything changes: the current level stays as it is.
    if (!LevelSequence::IsSceneIndexed(name)) {
        Log::Error("GameController: no scene \"{}\" in the scene index; the level load is refused", name);
        return;
    }
    levelLoading = true;
    if (questsManager) questsManager->OnAreaReached(name);
    SceneManager& scenes = world().System<SceneManager>();
    if (!currentLevelName.empty()) {
        // The handle is preferred because a restart loads a scene of the same name beside the old
        // one. The name is searched only when no handle is held or it no longer finds a scene.
        if (currentLevelScene != 0 && scenes.GetSceneByHandle(currentLevelScene)) {
            scenes.UnloadSceneAsync(currentLevelScene);
        } else if (Scene* previous = scenes.GetSceneByName(currentLevelName)) {
            scenes.UnloadSceneAsync(*previous);
        }
        currentLevelScene = 0;
    }
    if (dropManager) dropManager->DeleteAllSpawnedLoot();
    ClearIceCubes();
    currentLevelName = name;
    currentLevelTitle.clear();
    starsPerLevel = 0;
    PoolSystem::ResetPools();
    StartRoutine(LevelLoader(scenes.LoadSceneAsync(name, LoadSceneMode::Additive)));
    // A scene outside levelsList, loaded directly by name, counts as one level further. A respawn
    // is excepted, so restarting such a scene leaves the number alone.
    if (!HasLevelNamed(name) && !isRespawn) {
        playerSaves.currentLevelNumber += 1;
        SaveGame();
    }
}

void GameController::ClearIceCubes() {
    for (IceCube* cube : world().FindObjectsOfType<IceCube>()) Destroy(&cube->gameObject());
}

// The number is passed by value, so the step LoadLevel by name may add to the record does not
// change which number is written back.
void GameController::GoToHub() { LoadLevel(playerSaves.currentLevelNumber); }

void GameController::LoadNextLevel(bool fromWinScreen) {
    if (pauseManager) pauseManager->ResumeGame();
    if (PlayerController* hero = playerController.Get(); hero && !hero->HasSpell(MagicSchool::Fire))
        hero->GiveNewArm(MagicSchool::Fire);
    starsPerLevel = 0;
    // Without the win screen the number moves on here and is saved before the load starts. From
    // the win screen the stored number is loaded as it stands.
    if (!fromWinScreen) {
        playerSaves.currentLevelNumber += 1;
        SaveGame();
    }
    LoadLevel(playerSaves.currentLevelNumber);
}

// --- The loading routine ---------------------------------------------------------

Routine GameController::LevelLoader(std::shared_ptr<AsyncOperation> load) {
    Time::SetTimeScale(1.0f);
    float v = 0.0f;
    float t = 0.0f;
    if (uiController) uiController->SetLoadingProgress(0.0f);
    // Banner and interstitials are off for the length of the load. Both ways out restore them: the
    // success path after InitLevel and the failures through EndFailedLoad.
    if (adsManager) {
        adsManager->ToggleBannerVisibility(false);
        adsManager->TogglePermissionInterstitial(false);
    }
    // Holds the scene back until the first stage is over, so the bar has time to move even when
    // the read is quick.
    load->SetAllowSceneActivation(false);

    // First stage: towards 0.85 as the scene reads, for 3 s at most.
    while (!Approximately(v, kFirstStageTarget) && t < kFirstStageLimit) {
        if (load->failed()) {
            EndFailedLoad(load->error());
            co_return;
        }
        const float dt = Time::deltaTime();
        t += dt;
        const float p = load->progress();
        // Progress of 0.9 counts as fully read, so 0.45 aims the bar at 0.425. Each frame closes
        // half of the gap per second, which means that even an instant read brings the bar only to
        // about 0.66 in 3 seconds; the time limit then ends the stage.
        v = v + (kFirstStageTarget * std::clamp(p / 0.9f, 0.0f, 1.0f) - v) * std::clamp(0.5f * dt, 0.0f, 1.0f);
        if (uiController) uiController->SetLoadingProgress(v);
        co_await NextFrame();
    }

    load->SetAllowSceneActivation(true);
    while (!load->isDone()) co_await NextFrame();
    // Checked again because a load can also fail after activation is allowed, when the first loop
    // no longer watches it.
    if (load->failed()) {
        EndFailedLoad(load->error());
        co_return;
    }
    // Kept so that the next LoadLevel unloads exactly this scene.
    currentLevelScene = load->sceneHandle();

    if (analyticsManager) analyticsManager->SendLevelStartEvent(currentLevelName, playerSaves.currentLevelNumber);
    // Needs the finished scene, since it searches the world for the hero and the hint texts.
    InitLevel();
    if (soundManager) soundManager->PlayMainTheme();
    if (adsManager) {
        adsManager->ToggleBannerVisibility(true);
        adsManager->TogglePermissionInterstitial(true);
    }

    // Second stage: on to full at 2 per second.
    while (v < 1.0f) {
        // From about 0.66 the rest takes roughly 0.17 seconds. The cap stops a long frame from
        // pushing the bar past full.
        v = std::min(1.0f, v + kSecondStageSpeed * Time::deltaTime());
        if (uiController) uiController->SetLoadingProgress(v);
        co_await NextFrame();
    }
    if (uiController) uiController->SetLoadingProgress(1.0f);
    co_await WaitForSecondsRealtime(kFullBarPause);

    // The hub raises the level-ready channel while the load still counts as running.
    if (uiController) uiController->OnLoadingFinished();
    // Cleared last, so a level load requested from within OnLoadingFinished is still ignored.
    levelLoading = false;
}

// Releases what a started load holds: the ads and the loading flag. currentLevelName keeps the
// failed name, so a restart asks for the same scene again.
void GameController::EndFailedLoad(const std::string& error) {
    Log::Error("GameController: the level \"{}\" did not load: {}", currentLevelName, error);
    if (adsManager) {
        adsManager->ToggleBannerVisibility(true);
        adsManager->TogglePermissionInterstitial(true);
    }
    currentLevelScene = 0;
    levelLoading = false;
}

// --- Level initialisation --------------------------------------------------------

LevelInfo GameController::GetCurrentLevelInfo() const {
    // The title is set only for levels chosen by number from levelsList; otherwise the first entry
    // with the scene's name is taken. With no match, as for a scene outside the list, default
    // settings are returned.
    const auto& list = GetLevelInfos();
    const auto it = std::find_if(list.begin(), list.end(), [&](const LevelInfo& l) {
        return currentLevelTitle.empty() ? l.levelName == currentLevelName : l.levelTitle == currentLevelTitle;
    });
    return it == list.end() ? LevelInfo{} : *it;
}

void GameController::ApplyLightSettings(const LevelInfo& info) {
    const LevelLightSettings& light = info.lightSettings;
    RenderSettings& settings = RenderSettings::Current();
    settings.skybox = light.skyboxMaterial;
    settings.fog = light.enableFog;
    settings.fogColor = light.fogColor;
    settings.fogMode = FogMode::Linear;
    if (light.isGradientAmbient) {
        settings.ambientMode = AmbientMode::Trilight;
        settings.ambientSkyColor = light.skyColor;
        settings.ambientEquatorColor = light.equatorColor;
        settings.ambientGroundColor = light.groundColor;
    } else {
        settings.ambientMode = AmbientMode::Skybox;
    }
}

// The order matters: the hero is looked up before RestartLevel respawns it, and running bonuses
// are put back on after that respawn.
void GameController::InitLevel() {
    // 1.
    if (analyticsManager) {
        analyticsManager->SendLoadingEndEvent();
        // Sends the number before it is raised at the end: a stored 3 is reported as 3 and saved
        // as 4.
        analyticsManager->SendSessionStartEvent(playerSaves.sessionNumber);
        analyticsManager->OnLevelLoaded();
    }
    // 2-3.
    ApplyLightSettings(GetCurrentLevelInfo());
    // 4.
    if (!playerController) playerController = Ref<PlayerController>(world().FindObjectOfType<PlayerController>());
    // 5.
    levelHintTexts.clear();
    for (LevelHintText* hint : world().FindObjectsOfType<LevelHintText>()) levelHintTexts.emplace_back(hint);
    // 6.
    RestartLevel(false);
    // 7.
    if (uiController) {
        uiController->EnableInputs(true);
        uiController->RefreshExperienceBar(playerSaves.currentPlayerLevel, playerSaves.currentPlayerExp,
                                           GetNeededExpForCurrLevel(), true);
    }
    // 8.
    if (questsManager) questsManager->Init();
    // 9.
    if (uiController) {
        for (const CollectedResourceInfo& r : playerSaves.resourcesCollected)
            uiController->OnResourceAmountChanged(r.resourceType, r.amount);
        uiController->SetInventoryFillInfo(GetFreeInventorySlotsCount(), playerSaves.currentInventorySize);
    }
    // 10.
    if (enemiesManager) enemiesManager->CountEnemiesOnLevel();
    // 11.
    ReapplyTemporaryBonuses();
    // 12.
    playerSaves.sessionNumber += 1;
    SaveGame();
}

void GameController::HideLevelHints() {
    // The references may outlive their texts, so each one is resolved before use.
    for (const Ref<LevelHintText>& hint : levelHintTexts)
        if (LevelHintText* h = hint.Get()) h->gameObject().SetActive(false);
}

// --- Restart, run, win, death ------------------------------------------------------

void GameController::RestartLevel(bool onClick) {
    // A click counts a death and reloads the whole scene. The reload comes back here from
    // InitLevel with false, which only respawns the hero and shows the counters.
    if (onClick) {
        playerSaves.deathsCounter += 1;
        SaveGame();
        if (analyticsManager) analyticsManager->SendLevelRestartEvent(currentLevelName, playerSaves.deathsCounter);
        LoadLevel(currentLevelName, true);
        return;
    }
    if (PlayerController* hero = playerController.Get()) hero->Respawn(false);
    if (uiController)
        uiController->ChangeUIElementStates({UIElementName::coins, UIElementName::gems, UIElementName::starsLabel},
                                            true);
}

void GameController::RunLevel() {
    if (PlayerController* hero = playerController.Get()) hero->Activate();
}

void GameController::Win() {
    // Starts the countdown that ProcessWinTimer runs down. A second win before it ends sets it
    // back to the full 2 seconds.
    winTimer = WinTimeDelay;
    if (uiController) uiController->SetWayButtonStatus(false);
    SaveGame();
}

void GameController::ProcessWinTimer(float dt) {
    // Zero or below means idle, so the victory screen comes up once per countdown. With steps of
    // 0.5, the fourth call takes 2.0 to 0 and shows it; the fifth returns here.
    if (winTimer <= 0.0f) return;
    isResultScreenInProgress = true;
    winTimer -= dt;
    if (winTimer <= 0.0f && uiController) {
        uiController->OnStarCollected();
        uiController->ShowVictoryScreen();
    }
}

void GameController::OnPlayerDeath() {
    if (uiController) uiController->ShowLoseScreenDelayed(0.0f);
}

// --- Difficulty and stars ----------------------------------------------------------

float GameController::GetDifficultyModifier() const {
    const auto count = GetLevelInfos().size();
    // An empty list has no rounds to scale by.
    if (count == 0) return 1.0f;
    // Difficulty rises every half pass through the list. With 10 levels, number 14 gives
    // floor(2.8) = 2 rounds, so a scaling of 1.0 returns 3.0.
    const float rounds = std::floor(2.0f * static_cast<float>(playerSaves.currentLevelNumber) / static_cast<float>(count));
    return 1.0f + difficultyScalingPerRound * rounds;
}

int GameController::GetLevelStarsCount() const {
    // Counted afresh from the world on each call, so the result reflects the objects present at
    // that moment.
    int count = 0;
    // Star pickups out in the level (parked ones are inactive).
    for (const LootObject* loot : world().FindObjectsOfType<LootObject>())
        if (loot->GetLootType() == DropType::Stars) ++count;
    // Bots and chests, inactive ones too, whose table can drop a star: once each.
    for (const PatrollingBot* bot : world().FindObjectsOfType<PatrollingBot>(true))
        if (const DropInfo* drops = bot->dropInfo.Get(); drops && drops->ContainsDrop(DropType::Stars)) ++count;
    for (const ActivatableContainer* chest : world().FindObjectsOfType<ActivatableContainer>(true))
        if (const DropInfo* drops = chest->GetDropInfo(); drops && drops->ContainsDrop(DropType::Stars)) ++count;
    return count;
}

}  // namespace sky
