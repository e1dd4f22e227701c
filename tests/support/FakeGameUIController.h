#pragma once
// A user-interface hub for tests: keeps the element switches and the look
// sensitivity it is given; every other operation is inert.
#include <utility>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "ui/IGameUIController.h"

namespace sky::test {

class FakeGameUIController : public MonoBehaviour, public virtual IGameUIController {
public:
    static void Describe(TypeBuilder<FakeGameUIController>& t) { t.Base<MonoBehaviour>(); }

    std::vector<std::pair<UIElementName, bool>> elementStates;
    float cameraSensivity = 1.5f;
    std::vector<InputType> abilityInputs;
    UIPanelsState panelsState;

    void ShowAdsAnnouncement(const std::string&) override {}
    void HideAdsAnnouncement() override {}
    void RemoveBuffIndication(TemporaryBonusType) override {}
    void ShowThorWeaponOfferScreen() override {}
    void ShowCapAmericaWeaponOfferScreen() override {}
    void AddBuffIndication(TemporaryBonusType, float, float) override {}
    void AddDebuffIndication(DebuffInfo*) override {}
    void ShowPlayerCombatText(const std::string&, const Color&) override {}
    void ShowCombatText(const std::string&, const Vector3&, const Color&) override {}
    void ShowStatusText(const std::string&, const Vector3&, const Color&) override {}
    void ShowExtractionView(bool) override {}
    void SetCameraSensivity(float value) override { cameraSensivity = value; }
    void SetWayButtonStatus(bool) override {}
    float GetCameraSensivity() const override { return cameraSensivity; }
    Ref<Transform> GetAimTransform() const override { return {}; }
    bool IsAimActiveStateOn() const override { return false; }
    void ShowNewAchievementsIndicator(AchievementInfo*) override {}
    void ShowNewSpellIndicator() override {}
    void ShowDeathScreen(Callback<>, Callback<>) override {}
    bool IsLevelHintsEnabled() const override { return false; }
    void RegisterUIElement(BaseUIElementView*) override {}
    void UnregisterUIElement(BaseUIElementView*) override {}
    void ShowHintPopup(const std::string&, std::shared_ptr<Sprite>) override {}
    void ShowSkillButtonHint(MagicSchool, bool) override {}
    void HideHintElements() override {}
    void HideHintPopup() override {}
    void ShowInteractButton(Callback<>, const std::string&, std::shared_ptr<Sprite>, bool) override {}
    void HideInteractButton() override {}
    void ShowSpellsShopScreen() override {}
    void ShowSpellsInventoryScreen() override {}
    void ShowHeroUpgradesScreen() override {}
    Ref<TheWayScreen> GetTheWayScreen() const override { return {}; }
    void OnStarCollected() override {}
    void OnSpellCastingEnd() override {}
    void InitSkills() override {}
    void TryAddSkillOnPanel(MagicSchool) override {}
    bool IsSpellOnPanel(MagicSchool, InputType&) const override { return false; }
    MagicSchool GetSpellInSlot(InputType) const override { return MagicSchool{}; }
    int GetPanelSpellsCount() const override { return 0; }
    const std::vector<InputType>& GetAbilityInputs() const override { return abilityInputs; }
    void EquipSkillInSlot(InputType, MagicSchool, bool, bool) override {}
    void RefreshSkillsPanel() override {}
    void ResetSkillsPanelState() override {}
    std::shared_ptr<Sprite> GetMagicSchoolIcon(MagicSchool) const override { return nullptr; }
    void OnLoadingFinished() override {}
    void EnableInputs(bool) override {}
    Ref<ExtractionModeView> GetExtractionModeView() const override { return {}; }
    void OnInteractButtonPushed() override {}
    void SetInventoryVisibility(bool) override {}
    void SetInventoryFillInfo(int, int) override {}
    void ShowVictoryScreen() override {}
    void SetQuestInfo(QuestInfo*) override {}
    void StartCountdown() override {}
    void ShowLoseScreenDelayed(float) override {}
    void ShowRateUs() override {}
    void OnSoftCurrencyAmountChanged() override {}
    void OnHardCurrencyAmountChanged() override {}
    void OnResourceAmountChanged(DropType, int) override {}
    void SetLoadingProgress(float) override {}
    Ref<ArrowPointer> TryCreateArrowPointer(Transform*, ArrowPointerType) override { return {}; }
    void ShowQuestInfo(QuestInfo*) override {}
    void ShowForcedQuestText(const std::string&) override {}
    void RestoreQuestInfo() override {}
    void ShowQuestReward(QuestInfo*) override {}
    void ChangeUIElementStates(const std::vector<UIElementName>& elements, bool newState) override {
        for (UIElementName e : elements) elementStates.push_back({e, newState});
    }
    bool IsUIElementActive(UIElementName) const override { return false; }
    bool IsAnyScreenOpened() const override { return false; }
    void RefreshExperienceBar(int, int, int, bool) override {}
    void OnPlayerLevelUp() override {}
    void SpawnExpArrows(int, int, int, int) override {}
    Ref<RectTransform> GetMainCanvasRectTransform() const override { return {}; }
    void SetStartQuestButtonState(bool) override {}
    void StartQuestButtonClick() override {}
    void PointAtQuestTarget() override {}
    void UpdateQuestInfoVisual(int, int) override {}
    void HideQuestPopups() override {}
    void PlayerJumpButtonClick() override {}
    void ShootButtonDown() override {}
    void ShootButtonUp() override {}
    void SetSpookyVignetteState(bool&) override {}
    void ShowDarkScreen() override {}
    void ShowHitEffect() override {}
    void SetEnemiesCount(int) override {}
    void HideIngameUI() override {}
    void SetHealthValue(float, float) override {}
    void SetManaValue(float) override {}
    void SetQuestTaskPointer(int, Transform*, ArrowPointerType) override {}
    void ClearQuestTasksPointers() override {}
    void RemoveQuestTaskPointer(int) override {}
    Ref<Camera> GetCamera() override { return {}; }
    Ref<SkillButton> GetSkillButton(MagicSchool) const override { return {}; }
    void DisableLevelHints() override {}
    void ResetBuffIndication() override {}
    Ref<GameObject> GetInputsHolder() const override { return {}; }
    void OnTastComplete(const QuestTask&) override {}
    UIPanelsState GetUIPanelsState() const override { return panelsState; }
    Ref<IHittable> GetDetectedInteractable() const override { return {}; }
};

}  // namespace sky::test
