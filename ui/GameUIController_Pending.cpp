// Operations of the skills panel, the crosshair, the hook point, the interact
// button, the screen-edge pointers, the badges, the weapon offers and the
// cheat console: inert here, completed in place by the change that builds
// those widgets.
#include "ui/GameUIController.h"

namespace sky {

void GameUIController::InputSubscribe() {}
void GameUIController::OnSpellCastingEnd() {}
void GameUIController::InitSkills() {}
void GameUIController::TryAddSkillOnPanel(MagicSchool) {}
bool GameUIController::IsSpellOnPanel(MagicSchool, InputType& slot) const {
    slot = InputType::None;
    return false;
}
MagicSchool GameUIController::GetSpellInSlot(InputType) const { return MagicSchool::None; }
int GameUIController::GetPanelSpellsCount() const { return 0; }
void GameUIController::EquipSkillInSlot(InputType, MagicSchool, bool, bool) {}
void GameUIController::RefreshSkillsPanel() {}
Ref<SkillButton> GameUIController::GetSkillButton(MagicSchool) const { return {}; }
void GameUIController::ShowSkillButtonHint(MagicSchool, bool) {}

Ref<Transform> GameUIController::GetAimTransform() const { return {}; }
bool GameUIController::IsAimActiveStateOn() const { return false; }
Ref<IHittable> GameUIController::GetDetectedInteractable() const { return detectedInteractable; }
void GameUIController::ShowInteractButton(Callback<>, const std::string&, std::shared_ptr<Sprite>, bool) {}
void GameUIController::HideInteractButton() {}
void GameUIController::OnInteractButtonPushed() {}

Ref<ArrowPointer> GameUIController::TryCreateArrowPointer(Transform*, ArrowPointerType) { return {}; }
void GameUIController::SetQuestTaskPointer(int, Transform*, ArrowPointerType) {}
void GameUIController::ClearQuestTasksPointers() {}
void GameUIController::RemoveQuestTaskPointer(int) {}

void GameUIController::ShowThorWeaponOfferScreen() {}
void GameUIController::ShowCapAmericaWeaponOfferScreen() {}
void GameUIController::ShowNewAchievementsIndicator(AchievementInfo*) {}
void GameUIController::OnStarCollected() {}
void GameUIController::OnTastComplete(const QuestTask&) {}

}  // namespace sky
