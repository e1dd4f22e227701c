#pragma once
// The user-interface hub, a service of "LoadingScene" on the main canvas.
// It keeps the registry of tagged HUD views and switches them in the fixed
// groups the game uses; opens the screens when the tutorial admits the tap;
// ends level loading, runs the countdown, victory, death, lose and restart;
// shows status and combat texts, the counters, the inventory indicator, the
// timed-bonus and debuff tiles, the hint popup and level hints; and
// forwards to the HUD widgets and screens of the canvas.
//
// The hub never pauses for a screen (pausing belongs to the screens); it
// pauses for the hint popup and the victory sequence. Values that are not
// finite never reach a fill, a label or a position.
//
// Each frame it runs the hidden tap sequence of the cheat console, the
// crosshair check (once per checkInteractPeriod) and the web's hook-point
// detection.
//
// Behaviour by concern: GameUIController.cpp (life cycle, registry, frame
// work), _Screens.cpp (routing, victory, death, lose, hints), _Loading.cpp
// (end of a level load, progress, countdown), _Hud.cpp (texts, counters,
// bars, tiles), _Panel.cpp (the stored panel state), _Skills.cpp (the skills
// panel and its input), _Aim.cpp (crosshair, hook point, interact button),
// _Pointers.cpp (screen-edge pointers, badges, weapon offers), _Cheats.cpp
// (the hidden cheat console).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector2.h"
#include "engine/physics/LayerMask.h"
#include "framework/SerializableDictionary.h"
#include "ui/ArrowPointer.h"
#include "ui/BuffUIElement.h"
#include "ui/FloatingText.h"
#include "ui/IGameUIController.h"
#include "ui/MagicSchoolIconInfo.h"

namespace sky {

class AchievementNotification;
class AnalyticsManager;
class Aim;
class Button;
class CurrencyUIElement;
class DamageEffectCanvas;
class EventSO;
class ExperienceBar;
class FlyingStarController;
class HealthPanel;
class HookPoint;
class IAdsManager;
class IGameController;
class IInputManager;
class Image;
class IPauseManager;
class IQuestsManager;
class ISettingsPanel;
class ISoundManager;
class ITutorialManager;
class MissionComplete;
class MissionResult;
class PlayableDirector;
class PlayerController;
class QuestUIHolder;
struct Ray;
class SkillButton;
class SpellsInventoryScreen;
class Text;

class GameUIController : public MonoBehaviour, public virtual IGameUIController {
public:
    static constexpr const char* UIPanelsPrefsKey = "UIPanelsState";
    static constexpr const char* ThorHammerOfferAcceptedKey = "ThorHammerOfferAccepted";
    static constexpr const char* CapAmericaShieldOfferKey = "CapAmericaShieldOfferAccepted";
    static constexpr int CheatConsoleGems = 10000;

    // Fixed when the hub is created: the curved reach test of the crosshair
    // (flight-time budget in seconds, gravity factor, time step).
    int flyingArrowLinePoints = 5;
    int arrowTrackGravityModifier = 40;
    float timeBetweenArrowPathPoints = 0.5f;

    static void Describe(TypeBuilder<GameUIController>& t);

    // --- Set up with the scene -------------------------------------------------
    Ref<PlayableDirector> countdownDirector;
    Ref<GameObject> inputsHolder;
    Ref<GameObject> jumpButton;
    Ref<GameObject> kickButton;
    SerializableDictionary<InputType, Ref<SkillButton>> skillButtons;
    float minSkillPushTime = 0.5f;
    Ref<MissionComplete> victoryScreen;
    Ref<MissionResult> missionResultScreen;
    Ref<GameObject> loseScreen;
    Ref<GameObject> rateUsScreen;
    Ref<GameObject> spookyVignette;
    Ref<GameObject> darkScreen;
    Ref<GameObject> spellsShopScreen;
    Ref<SpellsInventoryScreen> spellsInventoryScreen;
    Ref<GameObject> heroUpgradesScreen;
    Ref<GameObject> achievementsScreen;
    Ref<TheWayScreen> theWayScreen;
    Ref<GameObject> hintPopup;
    Ref<Image> hintPopupImage;
    Ref<Text> hintPopupText;
    Ref<GameObject> settingsPanel;
    Ref<GameObject> achievementsNotificationIndicator;
    Ref<GameObject> inventoryNotificationIndicator;
    Ref<GameObject> theWayNotificationIndicator;
    Ref<AchievementNotification> achievementNotification;
    Ref<Text> adsAnnouncementLabel;
    Ref<QuestUIHolder> questUIHolder;
    Ref<CurrencyUIElement> currencyLabel;
    Ref<CurrencyUIElement> hardCurrencyLabel;
    Ref<Text> enemiesLeftLabel;  // may be absent
    // The stars held, refreshed at every load end and on the stars-gained channel.
    Ref<Text> starsCountLabel;
    Ref<EventSO> starsGainedEvent;
    // The hidden cheat console: its access code (4 decimal digits, never
    // logged) and whether a release build opens it (debug builds always do).
    std::string CheatKey = "6481";
    bool cheatsInReleaseBuild = false;
    Ref<GameObject> cheatMenu;
    Ref<GameObject> cheatButton;
    Ref<GameObject> cheatConsole;
    Ref<HealthPanel> healthPanel;
    LayerMask interactableLayers;
    Ref<Aim> aimObject;
    float interactMaxDistance = 3.0f;
    // The crosshair check's period (s); named with a Latin c.
    float checkInteractPeriod = 0.5f;
    Ref<GameObject> interactButton;
    Ref<Image> interactButtonIcon;
    std::shared_ptr<Sprite> defaultInteractIcon;
    Ref<Text> interactButtonLabel;
    Ref<Text> inventorySlotsLabel;  // its parent object is the indicator
    Ref<Image> inventoryBar;
    Ref<ExperienceBar> experienceBar;
    Ref<GameObject> loadingScreen;
    Ref<Image> loadingProgressBar;
    Ref<Text> loadingLabel;
    Ref<ExtractionModeView> extractionModeView;  // may be absent
    Ref<GameObject> deathScreen;
    Ref<Button> reviveButton;
    Ref<Button> getLoseButton;
    PrefabTemplate<ArrowPointer> arrowPointerPrefab;
    PrefabTemplate<ArrowPointer> visibleSelectedHookPointPrefab;
    PrefabTemplate<ArrowPointer> visibleSelectedHookTutorialPointPrefab;
    Ref<Transform> pointersHolder;
    Ref<RectTransform> rectTransform;  // the main canvas
    Ref<EventSO> sceneLoadingEvent;
    // Raised when the player's progress was wiped: the panel state starts over.
    Ref<EventSO> progressWipedEvent;
    Ref<DamageEffectCanvas> damageScreen;
    PrefabTemplate<FloatingText> combatTextPrefab;
    PrefabTemplate<FloatingText> statusTextPrefab;
    Ref<RectTransform> combatTextHolder;
    std::vector<MagicSchoolIconInfo> magicSchoolIcons;
    PrefabTemplate<BuffUIElement> buffElementPrefab;
    Ref<Transform> buffsListHolder;
    std::shared_ptr<Sprite> movementBonusIcon;
    std::shared_ptr<Sprite> manaBonusIcon;
    std::shared_ptr<Sprite> healthBonusIcon;
    Ref<GameObject> thorWeaponOfferScreen;
    Ref<GameObject> capAmericaWeaponOfferScreen;
    float hookMaxDistance = 15.0f;
    Ref<FlyingStarController> flyingStarController;
    LayerMask hookPointsLayer;

    // --- IGameUIController -------------------------------------------------------
    void ShowAdsAnnouncement(const std::string& text) override;
    void HideAdsAnnouncement() override;
    void RemoveBuffIndication(TemporaryBonusType bonusType) override;
    void ShowThorWeaponOfferScreen() override;
    void ShowCapAmericaWeaponOfferScreen() override;
    void AddBuffIndication(TemporaryBonusType bonusType, float length, float fullLength) override;
    void AddDebuffIndication(DebuffInfo* debuffInfo) override;
    void ShowPlayerCombatText(const std::string& text, const Color& color) override;
    void ShowCombatText(const std::string& text, const Vector3& worldPoint, const Color& color) override;
    void ShowStatusText(const std::string& text, const Vector3& worldPoint, const Color& color) override;
    void ShowExtractionView(bool toggle) override;
    void SetCameraSensivity(float value) override;
    void SetWayButtonStatus(bool toggle) override;
    float GetCameraSensivity() const override;
    Ref<Transform> GetAimTransform() const override;
    bool IsAimActiveStateOn() const override;
    void ShowNewAchievementsIndicator(AchievementInfo* achievementInfo) override;
    void ShowNewSpellIndicator() override;
    void ShowDeathScreen(Callback<> reviveAction, Callback<> loseAction) override;
    bool IsLevelHintsEnabled() const override;
    void RegisterUIElement(BaseUIElementView* element) override;
    void UnregisterUIElement(BaseUIElementView* element) override;
    void ShowHintPopup(const std::string& text, std::shared_ptr<Sprite> picture) override;
    void ShowSkillButtonHint(MagicSchool magicSchool, bool value) override;
    void HideHintElements() override;
    void HideHintPopup() override;
    void ShowInteractButton(Callback<> callback, const std::string& title, std::shared_ptr<Sprite> icon,
                            bool closeAfterTap) override;
    void HideInteractButton() override;
    void ShowSpellsShopScreen() override;
    void ShowSpellsInventoryScreen() override;
    void ShowHeroUpgradesScreen() override;
    Ref<TheWayScreen> GetTheWayScreen() const override;
    void OnStarCollected() override;
    void OnSpellCastingEnd() override;
    void InitSkills() override;
    void TryAddSkillOnPanel(MagicSchool spellType) override;
    bool IsSpellOnPanel(MagicSchool spellType, InputType& slot) const override;
    MagicSchool GetSpellInSlot(InputType slot) const override;
    int GetPanelSpellsCount() const override;
    const std::vector<InputType>& GetAbilityInputs() const override;
    void EquipSkillInSlot(InputType slot, MagicSchool spellType, bool newSkill, bool dontSave) override;
    void RefreshSkillsPanel() override;
    void ResetSkillsPanelState() override;
    std::shared_ptr<Sprite> GetMagicSchoolIcon(MagicSchool magicSchool) const override;
    void OnLoadingFinished() override;
    void EnableInputs(bool enable) override;
    Ref<ExtractionModeView> GetExtractionModeView() const override;
    void OnInteractButtonPushed() override;
    void SetInventoryVisibility(bool visible) override;
    void SetInventoryFillInfo(int freeSlots, int inventorySize) override;
    void ShowVictoryScreen() override;
    void SetQuestInfo(QuestInfo* questInfo) override;
    void StartCountdown() override;
    void ShowLoseScreenDelayed(float delay) override;
    void ShowRateUs() override;
    void OnSoftCurrencyAmountChanged() override;
    void OnHardCurrencyAmountChanged() override;
    void OnResourceAmountChanged(DropType resType, int amount) override;
    void SetLoadingProgress(float progress) override;
    Ref<ArrowPointer> TryCreateArrowPointer(Transform* target, ArrowPointerType pointerType) override;
    void ShowQuestInfo(QuestInfo* questInfo) override;
    void ShowForcedQuestText(const std::string& text) override;
    void RestoreQuestInfo() override;
    void ShowQuestReward(QuestInfo* questInfo) override;
    void ChangeUIElementStates(const std::vector<UIElementName>& elements, bool newState) override;
    bool IsUIElementActive(UIElementName element) const override;
    bool IsAnyScreenOpened() const override;
    void RefreshExperienceBar(int level, int currExp, int neededExp, bool forced) override;
    void OnPlayerLevelUp() override;
    void SpawnExpArrows(int level, int currExp, int neededExp, int expToAdd) override;
    Ref<RectTransform> GetMainCanvasRectTransform() const override;
    void SetStartQuestButtonState(bool state) override;
    void StartQuestButtonClick() override;
    void PointAtQuestTarget() override;
    void UpdateQuestInfoVisual(int questIndex, int amountToAdd) override;
    void HideQuestPopups() override;
    void PlayerJumpButtonClick() override;
    void ShootButtonDown() override;
    void ShootButtonUp() override;
    void SetSpookyVignetteState(bool& state) override;
    void ShowDarkScreen() override;
    void ShowHitEffect() override;
    void SetEnemiesCount(int count) override;
    void HideIngameUI() override;
    void SetHealthValue(float currentHealth, float maxHealth) override;
    void SetManaValue(float currentManaPercent) override;
    void SetQuestTaskPointer(int taskIdx, Transform* target, ArrowPointerType pointerType) override;
    void ClearQuestTasksPointers() override;
    void RemoveQuestTaskPointer(int idx) override;
    Ref<Camera> GetCamera() override;
    Ref<SkillButton> GetSkillButton(MagicSchool magicSchool) const override;
    void DisableLevelHints() override;
    void ResetBuffIndication() override;
    Ref<GameObject> GetInputsHolder() const override;
    void OnTastComplete(const QuestTask& questTask) override;
    UIPanelsState GetUIPanelsState() const override;
    Ref<IHittable> GetDetectedInteractable() const override;

    // --- Bound to buttons and timelines of the canvas, or called by name -------
    void ShowTheWayScreen();
    void ShowAchievementsScreen();
    void ShowSettings();
    void CloseScreenSoundActivate();
    void PlayerKickButtonClick();
    void OnCountdownEnded();
    void OnRestartButtonClicked();
    void OnQuestRewardsButtonClicked();
    void OnSoftCurrencyAddButtonClicked() {}
    void OnHardCurrencyAddButtonClicked() {}
    void ShowLoseScreen();
    void AcceptThorWeaponOffer();
    void DeclineThorWeaponOffer();
    void AcceptCapAmericaWeaponOffer();
    void DeclineCapAmericaWeaponOffer();
    void OnCheatButtonClicked();
    void Cheat_ConsoleValueChanged(const std::string& text);
    void Cheat_ConsoleValueEntered(const std::string& text);
    void Cheat_AddHardCurrencyClicked();
    // Post-injection: the skills panel's ability inputs.
    void InputSubscribe();
    // The delayed cast stop of a released skill button.
    void StopSpellCasting();

    // --- Read by tests and tools ------------------------------------------------
    const std::vector<Ref<BaseUIElementView>>& registeredViews() const { return allBaseUIOnCanvas; }
    Ref<PlayerController> hero() const { return playerController; }
    Ref<BuffUIElement> BonusTile(TemporaryBonusType type) const;
    Ref<BuffUIElement> DebuffTile(const DebuffInfo& debuff) const;
    bool levelHintsOff() const { return levelHintsDisabled; }
    float nextInteractCheckTime() const { return nextInteractChangeTime; }
    Ref<SkillButton> SelectedSkillButton() const { return selectedSkillButton; }
    Ref<HookPoint> SelectedHookPoint() const { return selectedHookPoint; }
    Ref<ArrowPointer> HookPointMarker() const { return visibleSelectedHookPoint.Held(); }
    bool IsHookPointTutorialActive() const { return isHookPointTutorialActive; }
    // The pointers the hub holds now: made by TryCreateArrowPointer, and per quest task.
    std::vector<Ref<ArrowPointer>> HeldArrowPointers() const;
    Ref<ArrowPointer> QuestTaskPointer(int taskIdx) const;
    int CheatStep() const { return cheatButtonActivationCombo; }
    // Whether this build opens the cheat console.
    bool CheatsAllowed() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // The hidden tap sequence, the crosshair check, the hook-point detection.
    void Update() override;

private:
    // A pointer held by the hub: valid only while the hand-out it was given
    // stands (not parked, not handed out again, not destroyed).
    struct HeldPointer {
        Ref<ArrowPointer> pointer;
        int handOut = 0;
        HeldPointer() = default;
        explicit HeldPointer(ArrowPointer* p) : pointer(p), handOut(p ? p->HandOutCount() : 0) {}
        ArrowPointer* Get() const;
        Ref<ArrowPointer> Held() const { return Ref<ArrowPointer>(Get()); }
    };

    // Skills panel.
    void OnAbilityInput(InputType slot, float value);
    SkillButton* ButtonOf(InputType slot) const;
    void ShowButton(InputType slot, bool shown) const;
    PlayerController* FindHero();
    // Crosshair and hook point.
    void CheckInteractable();
    bool IsReachable(const IHittable& target, const Ray& ray) const;
    void DetectHookPoint();
    void SelectHookPoint(bool detected, HookPoint* point);
    void UpdateHookPointMarker(bool detected);
    bool LoadingScreenShown() const;
    bool WebOnPanel() const;
    // Pointers.
    void ForgetStalePointers();
    void ReturnHeld(HeldPointer& held);
    // Cheat console.
    void TrackCheatGesture();
    void ShowCheatConsole();

    void ClickSound();
    // The tutorial admits a tap on the element, or at the button's screen point.
    bool TapAdmitted(UIElementName element) const;
    bool TapAdmitted(const Ref<GameObject>& button) const;
    // Hides every view tagged levelHint.
    void HideLevelHintViews();
    // The settings panel service under the settings holder, if any.
    ISettingsPanel* FindSettingsPanel() const;
    // The screen point of a canvas object (pixels, bottom-left origin).
    Vector2 ScreenPointOf(const GameObject& go) const;
    // Starts a pooled floating text under combatTextHolder at a screen point.
    void SpawnFloatingText(const PrefabTemplate<FloatingText>& prefab, const std::string& text, const Vector3& screenPoint,
                           const Color& color);
    void OnStarsGained();
    void RefreshStarsLabel();
    void OnProgressWiped();
    // The stored panel state: load (OnLoadingFinished) and store.
    void LoadPanelsState();
    void StorePanelsState();
    BuffUIElement* TakeTile();

    Ref<IInputManager> inputManager;
    Ref<IGameController> gameController;
    Ref<IQuestsManager> questsManager;
    Ref<ISoundManager> soundManager;
    Ref<IPauseManager> pauseManager;
    Ref<ITutorialManager> tutorialManager;
    Ref<IAdsManager> adsManager;
    Ref<AnalyticsManager> analyticsManager;

    int LevelLabelAnimHash = 0;
    // Set when the hub is made: the registry may serve it before its Awake.
    std::vector<InputType> abilityInputs{InputType::Ability1, InputType::Ability2, InputType::Ability3, InputType::Ability4,
                                         InputType::Ability5, InputType::Ability6, InputType::Ability7};
    Ref<PlayerController> playerController;
    Ref<Camera> camera;
    std::vector<Ref<BaseUIElementView>> allBaseUIOnCanvas;
    std::map<TemporaryBonusType, Ref<BuffUIElement>> tempBonusesSlots;
    // Keyed by the debuff asset's instance id; the asset is kept beside its tile.
    std::map<InstanceId, std::pair<Ref<DebuffInfo>, Ref<BuffUIElement>>> debuffsSlots;
    int cheatButtonActivationCombo = 0;
    std::vector<HeldPointer> arrowPointers;
    // Dropped from arrowPointers for an on-screen target; returned at the next call.
    std::vector<HeldPointer> droppedPointers;
    std::map<int, HeldPointer> questTasksPointers;
    float nextInteractChangeTime = 0.0f;
    Ref<IHittable> detectedInteractable;
    Ref<IHittable> previousInteractable;
    Ref<HookPoint> selectedHookPoint;
    HeldPointer visibleSelectedHookPoint;
    bool isHookPointTutorialActive = false;
    bool lastCheckInteractableDetected = false;
    bool lastCheckHookPointDetected = false;
    Ref<Transform> releasePosition;
    Ref<SkillButton> selectedSkillButton;
    bool skillsInited = false;
    Callback<> interactCallback;
    UIPanelsState uiPanelsState;
    // The stored text could not be read whole: it is copied to "<key>.bak"
    // before the state is first stored again.
    bool panelsBackupPending = false;
    std::string unreadablePanelsText;
    float cameraSensivity = 1.5f;
    bool levelHintsDisabled = false;
    bool countersFilled_ = false;
};

}  // namespace sky
