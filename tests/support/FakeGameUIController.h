#pragma once
// A user-interface hub for tests: records its calls (with the arguments of
// those the game flow and the world make; status and combat texts also with
// point and colour;
// quests and tiers by id), keeps the element switches (in order, and each
// element's last state), the look sensitivity and the screens-open flag it
// is given, answers the level-hints switch it is set to, keeps the hero's
// combat texts and the death screen's actions, keeps the HUD enemy count
// and the interact button's action and title (TapInteract runs it as a tap
// does), counts the arrow requests per target, and raises the level-ready
// channel it is given (also from a scene: "levelLoaded") in
// OnLoadingFinished; keeps a skills panel (`panelSlots`, one entry per slot
// that has one) that EquipSkillInSlot changes by the panel's rules and
// records, and answers the star track and the extraction view it is given;
// every other operation is inert.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "flow/AchievementInfo.h"
#include "flow/QuestInfo.h"
#include "flow/QuestTask.h"
#include "framework/EventSO.h"
#include "hero/MagicSchool.h"
#include "tests/support/CallLog.h"
#include "ui/IGameUIController.h"

namespace sky::test {

class FakeGameUIController : public MonoBehaviour, public virtual IGameUIController {
public:
    static void Describe(TypeBuilder<FakeGameUIController>& t) {
        t.Base<MonoBehaviour>();
        t.Field("levelLoaded", &FakeGameUIController::levelLoaded);
    }

    std::vector<std::pair<UIElementName, bool>> elementStates;
    std::map<UIElementName, bool> currentStates;  // an element never switched reads as off
    bool levelHintsEnabled = false;
    float cameraSensivity = 1.5f;
    Ref<Transform> aimTransform;  // the crosshair widget; none: aims go through the screen centre
    bool aimActive = false;
    std::map<MagicSchool, Ref<SkillButton>> skillButtons;
    std::vector<InputType> abilityInputs;
    // The hub's seven ability slots, in panel order.
    void UseSevenAbilitySlots() {
        abilityInputs = {InputType::Ability1, InputType::Ability2, InputType::Ability3, InputType::Ability4,
                         InputType::Ability5, InputType::Ability6, InputType::Ability7};
    }
    UIPanelsState panelsState;
    std::map<InputType, MagicSchool> panelSlots;
    Ref<TheWayScreen> theWayScreen;
    Ref<EventSO> levelLoaded;  // raised by OnLoadingFinished when set
    CallLog log;
    // The interact button: shown with this action and title until hidden.
    bool interactShown = false;
    std::string interactTitle;
    Callback<> interactAction;
    bool interactClosesAfterTap = false;
    std::map<const Transform*, int> arrowRequests;
    int enemiesCount = -1;  // the HUD enemy count last set (-1: never)

    // A tap on the interact button.
    void TapInteract() {
        if (!interactShown) return;
        const Callback<> action = interactAction;
        if (interactClosesAfterTap) HideInteractButton();
        action();
    }

    struct StatusText {
        std::string text;
        Vector3 point;
        Color color;
    };
    std::vector<StatusText> statusTexts;  // ShowStatusText, in call order
    std::vector<StatusText> combatTexts;  // ShowCombatText, in call order
    struct CombatText {
        std::string text;
        Color color;
    };
    std::vector<CombatText> playerCombatTexts;  // ShowPlayerCombatText, in call order
    // The death screen's actions, as its revive and lose buttons would run them.
    Callback<> deathReviveAction;
    Callback<> deathLoseAction;
    bool screenOpened = false;  // IsAnyScreenOpened

    void ShowAdsAnnouncement(const std::string&) override { log.Add("ShowAdsAnnouncement"); }
    void HideAdsAnnouncement() override { log.Add("HideAdsAnnouncement"); }
    void RemoveBuffIndication(TemporaryBonusType bonusType) override { log.Add("RemoveBuffIndication", bonusType); }
    void ShowThorWeaponOfferScreen() override { log.Add("ShowThorWeaponOfferScreen"); }
    void ShowCapAmericaWeaponOfferScreen() override { log.Add("ShowCapAmericaWeaponOfferScreen"); }
    void AddBuffIndication(TemporaryBonusType bonusType, float length, float fullLength) override { log.Add("AddBuffIndication", bonusType, length, fullLength); }
    void AddDebuffIndication(DebuffInfo*) override { log.Add("AddDebuffIndication"); }
    void ShowPlayerCombatText(const std::string& text, const Color& color) override {
        log.Add("ShowPlayerCombatText", text);
        playerCombatTexts.push_back({text, color});
    }
    void ShowCombatText(const std::string& text, const Vector3& point, const Color& color) override {
        log.Add("ShowCombatText", text);
        combatTexts.push_back({text, point, color});
    }
    void ShowStatusText(const std::string& text, const Vector3& point, const Color& color) override {
        log.Add("ShowStatusText", text);
        statusTexts.push_back({text, point, color});
    }
    void ShowExtractionView(bool toggle) override { log.Add("ShowExtractionView", toggle); }
    void SetCameraSensivity(float value) override { cameraSensivity = value; }
    void SetWayButtonStatus(bool toggle) override { log.Add("SetWayButtonStatus", toggle); }
    float GetCameraSensivity() const override { return cameraSensivity; }
    Ref<Transform> GetAimTransform() const override { return aimTransform; }
    bool IsAimActiveStateOn() const override { return aimActive; }
    void ShowNewAchievementsIndicator(AchievementInfo* a) override { log.Add("ShowNewAchievementsIndicator", a ? a->id : "null"); }
    void ShowNewSpellIndicator() override { log.Add("ShowNewSpellIndicator"); }
    void ShowDeathScreen(Callback<> reviveAction, Callback<> loseAction) override {
        log.Add("ShowDeathScreen");
        deathReviveAction = std::move(reviveAction);
        deathLoseAction = std::move(loseAction);
    }
    bool IsLevelHintsEnabled() const override { return levelHintsEnabled; }
    void RegisterUIElement(BaseUIElementView*) override { log.Add("RegisterUIElement"); }
    void UnregisterUIElement(BaseUIElementView*) override { log.Add("UnregisterUIElement"); }
    void ShowHintPopup(const std::string&, std::shared_ptr<Sprite>) override { log.Add("ShowHintPopup"); }
    void ShowSkillButtonHint(MagicSchool school, bool value) override { log.Add("ShowSkillButtonHint", school, value); }
    void HideHintElements() override { log.Add("HideHintElements"); }
    void HideHintPopup() override { log.Add("HideHintPopup"); }
    void ShowInteractButton(Callback<> callback, const std::string& title, std::shared_ptr<Sprite>,
                            bool closeAfterTap) override {
        log.Add("ShowInteractButton", title);
        interactShown = true;
        interactTitle = title;
        interactAction = std::move(callback);
        interactClosesAfterTap = closeAfterTap;
    }
    void HideInteractButton() override {
        log.Add("HideInteractButton");
        interactShown = false;
        interactTitle.clear();
        interactAction = {};
    }
    void ShowSpellsShopScreen() override { log.Add("ShowSpellsShopScreen"); }
    void ShowSpellsInventoryScreen() override { log.Add("ShowSpellsInventoryScreen"); }
    void ShowHeroUpgradesScreen() override { log.Add("ShowHeroUpgradesScreen"); }
    Ref<TheWayScreen> GetTheWayScreen() const override { return theWayScreen; }
    void OnStarCollected() override { log.Add("OnStarCollected"); }
    void OnSpellCastingEnd() override { log.Add("OnSpellCastingEnd"); }
    void InitSkills() override { log.Add("InitSkills"); }
    void TryAddSkillOnPanel(MagicSchool spellType) override { log.Add("TryAddSkillOnPanel", spellType); }
    bool IsSpellOnPanel(MagicSchool spell, InputType& slot) const override {
        slot = InputType::None;
        for (const auto& [at, held] : panelSlots) {
            slot = at;
            if (held == spell) return true;
        }
        return false;
    }
    MagicSchool GetSpellInSlot(InputType slot) const override {
        const auto it = panelSlots.find(slot);
        return it == panelSlots.end() ? MagicSchool::None : it->second;
    }
    int GetPanelSpellsCount() const override { return static_cast<int>(panelSlots.size()); }
    const std::vector<InputType>& GetAbilityInputs() const override { return abilityInputs; }
    // None changes nothing; without newSkill the spell leaves its old slot.
    void EquipSkillInSlot(InputType slot, MagicSchool spell, bool newSkill, bool dontSave) override {
        log.Add("EquipSkillInSlot", slot, spell, newSkill, dontSave);
        if (spell == MagicSchool::None) return;
        InputType old = InputType::None;
        if (!newSkill && IsSpellOnPanel(spell, old)) panelSlots[old] = MagicSchool::None;
        if (!dontSave) panelSlots[slot] = spell;
    }
    void RefreshSkillsPanel() override { log.Add("RefreshSkillsPanel"); }
    void ResetSkillsPanelState() override { log.Add("ResetSkillsPanelState"); }
    std::shared_ptr<Sprite> GetMagicSchoolIcon(MagicSchool) const override { return nullptr; }
    // Raises the level-ready channel it was given, as the hub does.
    void OnLoadingFinished() override {
        log.Add("OnLoadingFinished");
        if (EventSO* channel = levelLoaded.Get()) channel->Invoke();
    }
    void EnableInputs(bool enable) override { log.Add("EnableInputs", enable); }
    Ref<ExtractionModeView> GetExtractionModeView() const override { return extractionModeView; }
    Ref<ExtractionModeView> extractionModeView;  // none unless a test gives one
    void OnInteractButtonPushed() override { log.Add("OnInteractButtonPushed"); }
    void SetInventoryVisibility(bool visible) override { log.Add("SetInventoryVisibility", visible); }
    void SetInventoryFillInfo(int freeSlots, int inventorySize) override { log.Add("SetInventoryFillInfo", freeSlots, inventorySize); }
    void ShowVictoryScreen() override { log.Add("ShowVictoryScreen"); }
    void SetQuestInfo(QuestInfo* q) override { log.Add("SetQuestInfo", Id(q)); }
    void StartCountdown() override { log.Add("StartCountdown"); }
    void ShowLoseScreenDelayed(float delay) override { log.Add("ShowLoseScreenDelayed", delay); }
    void ShowRateUs() override { log.Add("ShowRateUs"); }
    void OnSoftCurrencyAmountChanged() override { log.Add("OnSoftCurrencyAmountChanged"); }
    void OnHardCurrencyAmountChanged() override { log.Add("OnHardCurrencyAmountChanged"); }
    void OnResourceAmountChanged(DropType resType, int amount) override { log.Add("OnResourceAmountChanged", resType, amount); }
    void SetLoadingProgress(float progress) override { log.Add("SetLoadingProgress", progress); }
    Ref<ArrowPointer> TryCreateArrowPointer(Transform* target, ArrowPointerType) override {
        ++arrowRequests[target];
        return {};
    }
    void ShowQuestInfo(QuestInfo* q) override { log.Add("ShowQuestInfo", Id(q)); }
    std::string forcedQuestText;  // the last ShowForcedQuestText
    void ShowForcedQuestText(const std::string& text) override {
        log.Add("ShowForcedQuestText");
        forcedQuestText = text;
    }
    void RestoreQuestInfo() override { log.Add("RestoreQuestInfo"); }
    void ShowQuestReward(QuestInfo*) override { log.Add("ShowQuestReward"); }
    void ChangeUIElementStates(const std::vector<UIElementName>& elements, bool newState) override {
        std::string names;
        for (UIElementName e : elements) {
            elementStates.push_back({e, newState});
            currentStates[e] = newState;
            names += (names.empty() ? "" : " ") + EnumToString(e);
        }
        log.Add("ChangeUIElementStates", names, newState);
    }
    bool IsUIElementActive(UIElementName element) const override {
        const auto it = currentStates.find(element);
        return it != currentStates.end() && it->second;
    }
    bool IsAnyScreenOpened() const override { return screenOpened; }
    void RefreshExperienceBar(int level, int currExp, int neededExp, bool forced) override { log.Add("RefreshExperienceBar", level, currExp, neededExp, forced); }
    void OnPlayerLevelUp() override { log.Add("OnPlayerLevelUp"); }
    void SpawnExpArrows(int level, int currExp, int neededExp, int expToAdd) override { log.Add("SpawnExpArrows", level, currExp, neededExp, expToAdd); }
    Ref<RectTransform> GetMainCanvasRectTransform() const override { return {}; }
    void SetStartQuestButtonState(bool state) override { log.Add("SetStartQuestButtonState", state); }
    void StartQuestButtonClick() override { log.Add("StartQuestButtonClick"); }
    void PointAtQuestTarget() override { log.Add("PointAtQuestTarget"); }
    void UpdateQuestInfoVisual(int questIndex, int amountToAdd) override { log.Add("UpdateQuestInfoVisual", questIndex, amountToAdd); }
    void HideQuestPopups() override { log.Add("HideQuestPopups"); }
    void PlayerJumpButtonClick() override { log.Add("PlayerJumpButtonClick"); }
    void ShootButtonDown() override { log.Add("ShootButtonDown"); }
    void ShootButtonUp() override { log.Add("ShootButtonUp"); }
    void SetSpookyVignetteState(bool&) override { log.Add("SetSpookyVignetteState"); }
    void ShowDarkScreen() override { log.Add("ShowDarkScreen"); }
    void ShowHitEffect() override { log.Add("ShowHitEffect"); }
    void SetEnemiesCount(int count) override {
        log.Add("SetEnemiesCount", count);
        enemiesCount = count;
    }
    void HideIngameUI() override { log.Add("HideIngameUI"); }
    void SetHealthValue(float currentHealth, float maxHealth) override { log.Add("SetHealthValue", currentHealth, maxHealth); }
    void SetManaValue(float currentManaPercent) override { log.Add("SetManaValue", currentManaPercent); }
    void SetQuestTaskPointer(int taskIdx, Transform* target, ArrowPointerType pointerType) override {
        log.Add("SetQuestTaskPointer", taskIdx, target ? target->gameObject().name() : "null", pointerType);
    }
    void ClearQuestTasksPointers() override { log.Add("ClearQuestTasksPointers"); }
    void RemoveQuestTaskPointer(int idx) override { log.Add("RemoveQuestTaskPointer", idx); }
    Ref<Camera> GetCamera() override { return {}; }
    Ref<SkillButton> GetSkillButton(MagicSchool school) const override {
        auto it = skillButtons.find(school);
        return it == skillButtons.end() ? Ref<SkillButton>() : it->second;
    }
    void DisableLevelHints() override { log.Add("DisableLevelHints"); }
    void ResetBuffIndication() override { log.Add("ResetBuffIndication"); }
    Ref<GameObject> GetInputsHolder() const override { return {}; }
    void OnTastComplete(const QuestTask& task) override { log.Add("OnTastComplete", task.questTaskName); }
    UIPanelsState GetUIPanelsState() const override { return panelsState; }
    Ref<IHittable> GetDetectedInteractable() const override { return detectedInteractable; }
    Ref<IHittable> detectedInteractable;  // what the crosshair is on

private:
    static std::string Id(const QuestInfo* q) { return q ? q->id : "null"; }
};

}  // namespace sky::test
