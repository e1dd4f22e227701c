#include "hero/PlayerController.h"

#include "engine/core/Transform.h"
#include "flow/IGameController.h"
#include "framework/SystemsManager.h"
#include "hero/WeaponInfo.h"

namespace sky {

void PlayerController::Describe(TypeBuilder<PlayerController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("playerCanvas", &PlayerController::playerCanvas);
    t.Field("muzzleTransform", &PlayerController::muzzleTransform);
    t.Inject("gameController", &PlayerController::gameController);
}

void PlayerController::Start() {
    SystemsManager::InjectSystemsTo(this);
    spawnPosition = transform().position();
    spawnRotation = transform().rotation();
    inputsActive = false;
    if (gameController) gameController->SetPlayerController(this);
}

void PlayerController::Activate() { inputsActive = true; }

void PlayerController::Deactivate() { inputsActive = false; }

bool PlayerController::HasSpell(MagicSchool) const { return false; }

void PlayerController::GiveNewArm(MagicSchool) {}

void PlayerController::ResetArmsState() {}

Ref<WeaponInfo> PlayerController::GetWeaponInfo(MagicSchool) const { return {}; }

void PlayerController::OnLevelUp() {}

void PlayerController::StopMagicCasting() {}

void PlayerController::Jump() {}

void PlayerController::Kick() {}

void PlayerController::SetAimState() {}

void PlayerController::OnShootBegin() {}

bool PlayerController::IsDead() const { return false; }

void PlayerController::Die() {}

void PlayerController::Respawn(bool withLevelReload) {
    if (withLevelReload) {
        if (gameController) gameController->RestartLevel(true);
        return;
    }
    transform().SetPositionAndRotation(spawnPosition, spawnRotation);
    Activate();
}

void PlayerController::ApplyTemporaryBonus(TemporaryBonusType) {}

void PlayerController::CancelTemporaryBonus(TemporaryBonusType) {}

}  // namespace sky
