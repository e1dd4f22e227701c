/*
 * Enters the game UI's component classes into a type registry, each under a string name. It first
 * runs the framework, render, UI and animation registrations on the same registry, then adds the
 * UI classes one by one. One call therefore covers all five groups, and nothing is remembered here
 * between calls.
 */
#include "ui/RegisterGameUiTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/RegisterFrameworkTypes.h"
#include "ui/AchievementNotification.h"
#include "ui/AchievementSlot.h"
#include "ui/AchievementsScreen.h"
#include "ui/Aim.h"
#include "ui/ArrowPointer.h"
#include "ui/BaseUIElementView.h"
#include "ui/BonusMultiplier.h"
#include "ui/BuffUIElement.h"
#include "ui/ChangeSliderValueClick.h"
#include "ui/CurrencyUIElement.h"
#include "ui/CutoutMaskUI.h"
#include "ui/DamageEffectCanvas.h"
#include "ui/DialogHolder.h"
#include "ui/DialogWindow.h"
#include "ui/ExperienceArrowMover.h"
#include "ui/ExperienceBar.h"
#include "ui/ExtractionModeView.h"
#include "ui/FingerFirstAppearance.h"
#include "ui/FixedSizeScrollbar.h"
#include "ui/FloatingText.h"
#include "ui/FlyingMoneyController.h"
#include "ui/FlyingStar.h"
#include "ui/FlyingStarController.h"
#include "ui/FortuneRing.h"
#include "ui/GameUIController.h"
#include "ui/HealthPanel.h"
#include "ui/HeroUpgradeSlot.h"
#include "ui/HeroUpgradesScreen.h"
#include "ui/LabelScaler.h"
#include "ui/MissionComplete.h"
#include "ui/MissionResult.h"
#include "ui/MissionResultFlyingMoneyController.h"
#include "ui/MultiResourcesUIElement.h"
#include "ui/MultitaskQuestPopup.h"
#include "ui/NeededResourceSlot.h"
#include "ui/ProgressBarArrowSpawner.h"
#include "ui/QuestPointer.h"
#include "ui/QuestPointer3D.h"
#include "ui/QuestPopup.h"
#include "ui/QuestUIHolder.h"
#include "ui/RateUsScreen.h"
#include "ui/ReplicaUI.h"
#include "ui/RimController.h"
#include "ui/SettingsPanel.h"
#include "ui/SkillButton.h"
#include "ui/SpellInventorySlot.h"
#include "ui/SpellShopSlot.h"
#include "ui/SpellStatSlot.h"
#include "ui/SpellsShopScreen.h"
#include "ui/SpellsInventoryScreen.h"
#include "ui/TheWayScreen.h"
#include "ui/TheWaySlot.h"
#include "ui/TheWayTrack.h"
#include "ui/TutorialUIMask.h"

namespace sky {

// A new UI component needs its header included above and an entry in this list. The string in each
// entry is spelled exactly like the class, so renaming a class means deciding whether its string
// changes too: anything that refers to the type by the old string would no longer match.
void RegisterGameUiTypes(TypeRegistry& r) {
    // The shared groups go in ahead of the UI classes, whose fields refer to engine types such as
    // Text, Image and RectTransform. A caller of this function has no need to register these
    // groups separately.
    RegisterFrameworkTypes(r);
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
    RegisterAnimTypes(r);  // the canvas's timelines and animated labels
    r.Register<FloatingText>("FloatingText");
    r.Register<LabelScaler>("LabelScaler");
    r.Register<BaseUIElementView>("BaseUIElementView");
    r.Register<CurrencyUIElement>("CurrencyUIElement");
    r.Register<HealthPanel>("HealthPanel");
    r.Register<DamageEffectCanvas>("DamageEffectCanvas");
    r.Register<ExtractionModeView>("ExtractionModeView");
    r.Register<BuffUIElement>("BuffUIElement");
    r.Register<ExperienceBar>("ExperienceBar");
    // Its arrowPrefab field uses ExperienceArrowMover, which is entered one line later, so the
    // list is not sorted by which type refers to which.
    r.Register<ProgressBarArrowSpawner>("ProgressBarArrowSpawner");
    r.Register<ExperienceArrowMover>("ExperienceArrowMover");
    r.Register<MissionComplete>("MissionComplete");
    r.Register<MissionResult>("MissionResult");
    r.Register<BonusMultiplier>("BonusMultiplier");
    r.Register<MissionResultFlyingMoneyController>("MissionResultFlyingMoneyController");
    r.Register<FlyingMoneyController>("FlyingMoneyController");
    r.Register<FlyingStar>("FlyingStar");
    r.Register<FlyingStarController>("FlyingStarController");
    r.Register<RateUsScreen>("RateUsScreen");
    r.Register<FortuneRing>("FortuneRing");
    r.Register<MultiResourcesUIElement>("MultiResourcesUIElement");
    // The row prefab of this popup is a MultiResourcesUIElement, entered just above. The row
    // record QuestTaskInfo is a plain struct without a Describe and has no entry.
    r.Register<MultitaskQuestPopup>("MultitaskQuestPopup");
    r.Register<QuestPopup>("QuestPopup");
    r.Register<FingerFirstAppearance>("FingerFirstAppearance");
    // Its fields link to both quest popups above and to GameUIController, which comes further
    // down.
    r.Register<QuestUIHolder>("QuestUIHolder");
    r.Register<TheWayTrack>("TheWayTrack");
    r.Register<TheWaySlot>("TheWaySlot");
    r.Register<TheWayScreen>("TheWayScreen");
    r.Register<SpellsInventoryScreen>("SpellsInventoryScreen");
    r.Register<SettingsPanel>("SettingsPanel");
    r.Register<GameUIController>("GameUIController");
    // Its Describe marks both the label and the icon as NotEmpty.
    r.Register<NeededResourceSlot>("NeededResourceSlot");
    r.Register<TutorialUIMask>("TutorialUIMask");
    r.Register<DialogHolder>("DialogHolder");
    r.Register<DialogWindow>("DialogWindow");
    r.Register<HeroUpgradeSlot>("HeroUpgradeSlot");
    r.Register<HeroUpgradesScreen>("HeroUpgradesScreen");
    r.Register<AchievementSlot>("AchievementSlot");
    r.Register<AchievementsScreen>("AchievementsScreen");
    r.Register<AchievementNotification>("AchievementNotification");
    r.Register<ChangeSliderValueClick>("ChangeSliderValueClick");
    r.Register<FixedSizeScrollbar>("FixedSizeScrollbar");
    r.Register<CutoutMaskUI>("CutoutMaskUI");
    r.Register<ReplicaUI>("ReplicaUI");
    r.Register<SpellInventorySlot>("SpellInventorySlot");
    r.Register<SpellStatSlot>("SpellStatSlot");
    r.Register<SpellShopSlot>("SpellShopSlot");
    r.Register<SpellsShopScreen>("SpellsShopScreen");
    r.Register<Aim>("Aim");
    r.Register<SkillButton>("SkillButton");
    r.Register<RimController>("RimController");
    r.Register<ArrowPointer>("ArrowPointer");
    // The base pointer goes in before QuestPointer3D, whose Describe builds on it through
    // Base<QuestPointer>.
    r.Register<QuestPointer>("QuestPointer");
    // The arrow field, the injected services and the Init method are described by the base; this
    // type's own Describe adds the event, the rig, the offset and the localSpace switch.
    r.Register<QuestPointer3D>("QuestPointer3D");
}

}  // namespace sky
