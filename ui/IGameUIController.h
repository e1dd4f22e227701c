/*
 * Declares calls only: there is no state here, and every operation is pure virtual, so a concrete
 * hub must define them all. Users hold it as an injected Ref and test it before calling, as
 * HeroUpgradesScreen::OnEnable does. Most operations return nothing and push a change to the
 * interface; the rest are queries, whose Ref results need the same test before use. Changing a
 * signature here affects the hub and its callers together.
 */
#pragma once
// The user-interface hub: the one UI service the rest of the game calls for
// texts, pointers, screens, the HUD and the skills panel. Operations in the
// hub's slot order. Objects passed in are used within the call or kept as
// Refs by the hub; objects handed out are Refs. Actions are callbacks bound
// to their target's lifetime (a dead target's action is skipped).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "flow/DropType.h"
#include "flow/TemporaryBonusType.h"
#include "framework/IBean.h"
#include "framework/InputType.h"
#include "ui/ArrowPointerType.h"
#include "ui/UIElementName.h"
#include "ui/UIPanelsState.h"

namespace sky {

// Naming the underlying type makes this declaration complete enough to pass and return the enum by
// value. It must match the full definition, and code that names an enumerator needs that
// definition.
enum class MagicSchool : int;

// These types appear below only as pointers, references or Ref arguments, so declarations suffice
// and the header stays light. A caller that uses their members includes their own headers.
class AchievementInfo;
class ArrowPointer;
class BaseUIElementView;
class Camera;
class DebuffInfo;
class ExtractionModeView;
class GameObject;
class IHittable;
class QuestInfo;
class RectTransform;
class SkillButton;
class Sprite;
class TheWayScreen;
class Transform;
struct QuestTask;

// Virtual inheritance gives a class that implements several services a single shared IBean part.
// The price is that going from IBean back to this type takes a dynamic_cast, as static_cast cannot
// leave a virtual base.
class IGameUIController : public virtual IBean {
public:
    virtual void ShowAdsAnnouncement(const std::string& text) = 0;
    virtual void HideAdsAnnouncement() = 0;
    virtual void RemoveBuffIndication(TemporaryBonusType bonusType) = 0;
    virtual void ShowThorWeaponOfferScreen() = 0;
    virtual void ShowCapAmericaWeaponOfferScreen() = 0;
    // No handle is returned, so the bonus type is what RemoveBuffIndication has to go by.
    virtual void AddBuffIndication(TemporaryBonusType bonusType, float length, float fullLength) = 0;
    virtual void AddDebuffIndication(DebuffInfo* debuffInfo) = 0;
    // Takes no position, unlike the two calls after it, which need a world point.
    // HealthPanel::ShowCombatText has the same arguments and finds the place itself from its
    // anchor.
    virtual void ShowPlayerCombatText(const std::string& text, const Color& color) = 0;
    virtual void ShowCombatText(const std::string& text, const Vector3& worldPoint, const Color& color) = 0;
    virtual void ShowStatusText(const std::string& text, const Vector3& worldPoint, const Color& color) = 0;
    virtual void ShowExtractionView(bool toggle) = 0;
    virtual void SetCameraSensivity(float value) = 0;
    virtual void SetWayButtonStatus(bool toggle) = 0;
    virtual float GetCameraSensivity() const = 0;
    virtual Ref<Transform> GetAimTransform() const = 0;
    virtual bool IsAimActiveStateOn() const = 0;
    virtual void ShowNewAchievementsIndicator(AchievementInfo* achievementInfo) = 0;
    virtual void ShowNewSpellIndicator() = 0;
    // Death screen with the revive offer, or an immediate loss.
    virtual void ShowDeathScreen(Callback<> reviveAction, Callback<> loseAction) = 0;
    virtual bool IsLevelHintsEnabled() const = 0;
    virtual void RegisterUIElement(BaseUIElementView* element) = 0;
    virtual void UnregisterUIElement(BaseUIElementView* element) = 0;
    // The sprite comes as a shared_ptr by value, so the hub can share ownership and the picture
    // can outlive the caller's own reference.
    virtual void ShowHintPopup(const std::string& text, std::shared_ptr<Sprite> picture) = 0;
    virtual void ShowSkillButtonHint(MagicSchool magicSchool, bool value) = 0;
    // HeroUpgradesScreen calls this each time it is enabled, before it pauses the game.
    virtual void HideHintElements() = 0;
    virtual void HideHintPopup() = 0;
    virtual void ShowInteractButton(Callback<> callback, const std::string& title, std::shared_ptr<Sprite> icon,
                                    bool closeAfterTap) = 0;
    virtual void HideInteractButton() = 0;
    virtual void ShowSpellsShopScreen() = 0;
    virtual void ShowSpellsInventoryScreen() = 0;
    // Has no matching hide call here: the screen closes when its object is switched off, and its
    // OnDisable then resumes the game.
    virtual void ShowHeroUpgradesScreen() = 0;
    virtual Ref<TheWayScreen> GetTheWayScreen() const = 0;
    virtual void OnStarCollected() = 0;
    virtual void OnSpellCastingEnd() = 0;
    virtual void InitSkills() = 0;
    virtual void TryAddSkillOnPanel(MagicSchool spellType) = 0;
    // Whether the spell is on the panel; `slot` receives its slot when it is.
    virtual bool IsSpellOnPanel(MagicSchool spellType, InputType& slot) const = 0;
    // The spell of a slot, `None` when the slot has none.
    virtual MagicSchool GetSpellInSlot(InputType slot) const = 0;
    virtual int GetPanelSpellsCount() const = 0;
    // Returns a reference, not a copy: it is valid only as long as the vector behind it, so copy
    // it to keep the list.
    virtual const std::vector<InputType>& GetAbilityInputs() const = 0;
    // The two flags are adjacent bools, so the compiler accepts them swapped; check the order at
    // each call.
    virtual void EquipSkillInSlot(InputType slot, MagicSchool spellType, bool newSkill, bool dontSave) = 0;
    virtual void RefreshSkillsPanel() = 0;
    virtual void ResetSkillsPanelState() = 0;
    virtual std::shared_ptr<Sprite> GetMagicSchoolIcon(MagicSchool magicSchool) const = 0;
    virtual void OnLoadingFinished() = 0;
    virtual void EnableInputs(bool enable) = 0;
    virtual Ref<ExtractionModeView> GetExtractionModeView() const = 0;
    virtual void OnInteractButtonPushed() = 0;
    virtual void SetInventoryVisibility(bool visible) = 0;
    // Free slots come first, then the total: 3 and 20 describe an inventory with 17 slots in use.
    virtual void SetInventoryFillInfo(int freeSlots, int inventorySize) = 0;
    virtual void ShowVictoryScreen() = 0;
    virtual void SetQuestInfo(QuestInfo* questInfo) = 0;
    virtual void StartCountdown() = 0;
    virtual void ShowLoseScreenDelayed(float delay) = 0;
    virtual void ShowRateUs() = 0;
    // The two currency calls carry no amount, so the new balance has to be read elsewhere, while
    // the resource call below brings its type and amount along.
    virtual void OnSoftCurrencyAmountChanged() = 0;
    virtual void OnHardCurrencyAmountChanged() = 0;
    virtual void OnResourceAmountChanged(DropType resType, int amount) = 0;
    virtual void SetLoadingProgress(float progress) = 0;
    // One screen-edge pointer per target; empty when none was made.
    virtual Ref<ArrowPointer> TryCreateArrowPointer(Transform* target, ArrowPointerType pointerType) = 0;
    virtual void ShowQuestInfo(QuestInfo* questInfo) = 0;
    virtual void ShowForcedQuestText(const std::string& text) = 0;
    virtual void RestoreQuestInfo() = 0;
    virtual void ShowQuestReward(QuestInfo* questInfo) = 0;
    // One state applies to the whole list, so showing some elements and hiding others takes two
    // calls.
    virtual void ChangeUIElementStates(const std::vector<UIElementName>& elements, bool newState) = 0;
    virtual bool IsUIElementActive(UIElementName element) const = 0;
    virtual bool IsAnyScreenOpened() const = 0;
    // Level, current and needed experience are plain ints in the same order as in SpawnExpArrows;
    // keep the two aligned, since a mix-up would still compile.
    virtual void RefreshExperienceBar(int level, int currExp, int neededExp, bool forced) = 0;
    virtual void OnPlayerLevelUp() = 0;
    virtual void SpawnExpArrows(int level, int currExp, int neededExp, int expToAdd) = 0;
    virtual Ref<RectTransform> GetMainCanvasRectTransform() const = 0;
    virtual void SetStartQuestButtonState(bool state) = 0;
    virtual void StartQuestButtonClick() = 0;
    virtual void PointAtQuestTarget() = 0;
    virtual void UpdateQuestInfoVisual(int questIndex, int amountToAdd) = 0;
    virtual void HideQuestPopups() = 0;
    virtual void PlayerJumpButtonClick() = 0;
    virtual void ShootButtonDown() = 0;
    virtual void ShootButtonUp() = 0;
    // A non-const reference needs a named bool, not a literal, and lets the hub write a value back
    // to the caller.
    virtual void SetSpookyVignetteState(bool& state) = 0;
    virtual void ShowDarkScreen() = 0;
    virtual void ShowHitEffect() = 0;
    virtual void SetEnemiesCount(int count) = 0;
    virtual void HideIngameUI() = 0;
    virtual void SetHealthValue(float currentHealth, float maxHealth) = 0;
    // Only one number arrives, with no maximum beside it as health has. HealthPanel::SetMana,
    // which takes the same kind of value, expects a fraction, so a quarter is 0.25 and not 25.
    virtual void SetManaValue(float currentManaPercent) = 0;
    // The index ties a pointer to its task: RemoveQuestTaskPointer takes the same kind of index to
    // drop one, and ClearQuestTasksPointers drops them without naming any.
    virtual void SetQuestTaskPointer(int taskIdx, Transform* target, ArrowPointerType pointerType) = 0;
    virtual void ClearQuestTasksPointers() = 0;
    virtual void RemoveQuestTaskPointer(int idx) = 0;
    // The main camera, looked up again when the kept one is gone.
    virtual Ref<Camera> GetCamera() = 0;
    virtual Ref<SkillButton> GetSkillButton(MagicSchool magicSchool) const = 0;
    virtual void DisableLevelHints() = 0;
    virtual void ResetBuffIndication() = 0;
    virtual Ref<GameObject> GetInputsHolder() const = 0;
    virtual void OnTastComplete(const QuestTask& questTask) = 0;
    // A copy of the panel state (sharing the slot dictionary).
    virtual UIPanelsState GetUIPanelsState() const = 0;
    virtual Ref<IHittable> GetDetectedInteractable() const = 0;
};

}  // namespace sky
