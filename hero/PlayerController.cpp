#include "hero/PlayerController.h"

#include <algorithm>

#include "bots/PatrollingBot.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "flow/IGameController.h"
#include "framework/SystemsManager.h"
#include "hero/HookPoint.h"
#include "hero/IceCube.h"
#include "hero/ITelekinetic.h"
#include "hero/Projectile.h"
#include "hero/WeaponController.h"
#include "hero/WeaponInfo.h"

namespace sky {

void PlayerController::Describe(TypeBuilder<PlayerController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("playerCanvas", &PlayerController::playerCanvas);
    t.Field("muzzleTransform", &PlayerController::muzzleTransform);
    t.Field("armsInHand", &PlayerController::armsInHand);
    t.Field("defaultTools", &PlayerController::defaultTools);
    t.Inject("gameController", &PlayerController::gameController);
}

void PlayerController::Awake() { body = Ref<Rigidbody>(GetComponent<Rigidbody>()); }

void PlayerController::Start() {
    SystemsManager::InjectSystemsTo(this);
    spawnPosition = transform().position();
    spawnRotation = transform().rotation();
    inputsActive = false;
    if (gameController) gameController->SetPlayerController(this);
}

// --- Locomotion, look and hooking -------------------------------------------

Transform* PlayerController::GetTransform() const { return &transform(); }

Rigidbody* PlayerController::Body() const { return body.Get(); }

bool PlayerController::IsRunning() const { return false; }

float PlayerController::GetSpeed() const { return 0.0f; }

float PlayerController::GetMass() const { return body ? body->mass() : 0.0f; }

void PlayerController::SetCheatSpeed(float value) { cheatSpeed = value; }

void PlayerController::Jump() {}

void PlayerController::Push(const Vector3&, bool) {}

void PlayerController::TeleportTo(const Vector3& pos) { transform().SetPosition(pos); }

void PlayerController::Activate() { inputsActive = true; }

void PlayerController::Deactivate() { inputsActive = false; }

bool PlayerController::CanHookToPoint() const { return inputsActive && !IsDead(); }

void PlayerController::SetHookPoint(HookPoint* hookPoint) { currentHookPoint = Ref<HookPoint>(hookPoint); }

void PlayerController::OnSuperheroBulletLaunched() {}

void PlayerController::StartHookingState() {}

void PlayerController::StopHookingState() { inputsActive = true; }

void PlayerController::SetFlyState() {}

void PlayerController::PlacePlayerOnSpot() { transform().SetPositionAndRotation(spawnPosition, spawnRotation); }

// --- Spells -----------------------------------------------------------------

const ArmInHand* PlayerController::FindRig(MagicSchool school) const {
    for (const ArmInHand& arm : armsInHand)
        if (arm.armType == school) return &arm;
    return nullptr;
}

bool PlayerController::HasSpell(MagicSchool school) const {
    return std::find(spellsInInventory.begin(), spellsInInventory.end(), school) != spellsInInventory.end();
}

void PlayerController::GiveNewArm(MagicSchool school) {
    if (!HasSpell(school)) spellsInInventory.push_back(school);
}

void PlayerController::EquipArm(MagicSchool school) {
    if (HasSpell(school)) currentMagic = school;
}

void PlayerController::ResetArmsState() { spellsInInventory.clear(); }

Ref<WeaponController> PlayerController::GetWeaponControllerForSpell(MagicSchool school) const {
    const ArmInHand* arm = FindRig(school);
    GameObject* rig = arm ? arm->armInstance.Get() : nullptr;
    return rig ? Ref<WeaponController>(rig->GetComponent<WeaponController>()) : Ref<WeaponController>();
}

Ref<WeaponInfo> PlayerController::GetWeaponInfo(MagicSchool school) const {
    const Ref<WeaponController> controller = GetWeaponControllerForSpell(school);
    return controller ? controller->weaponInfo : Ref<WeaponInfo>();
}

std::vector<Ref<WeaponInfo>> PlayerController::GetWeaponInfos() const {
    std::vector<Ref<WeaponInfo>> out;
    out.reserve(armsInHand.size());
    for (const ArmInHand& arm : armsInHand) out.push_back(GetWeaponInfo(arm.armType));
    return out;
}

std::vector<Ref<WeaponInfo>> PlayerController::GetEquippedWeapons() const {
    std::vector<Ref<WeaponInfo>> out;
    for (const ArmInHand& arm : armsInHand)
        if (HasSpell(arm.armType)) out.push_back(GetWeaponInfo(arm.armType));
    return out;
}

Ref<WeaponInfo> PlayerController::GetCurrentWeaponInfo() const { return GetWeaponInfo(currentMagic); }

PrefabTemplate<Projectile> PlayerController::GetCurrentProjectileInHands() const {
    const Ref<WeaponInfo> info = GetCurrentWeaponInfo();
    return info ? info->projectilePrefab : PrefabTemplate<Projectile>();
}

Transform* PlayerController::GetMuzzle() const { return muzzleTransform.Get(); }

bool PlayerController::IsEnoughManaForSpell() const { return false; }

float PlayerController::GetSkillCooldown(MagicSchool) const { return 0.0f; }

void PlayerController::SetSkillCooldown(MagicSchool, float) {}

void PlayerController::SetAimState() {}

void PlayerController::PrepareToCast() {}

void PlayerController::OnShootBegin() {}

void PlayerController::StartMagicCasting() {}

void PlayerController::StopMagicCasting() {}

void PlayerController::Kick() {}

bool PlayerController::CanKick() const { return true; }

void PlayerController::OnEnemyKilled(PatrollingBot*) {}

bool PlayerController::IsEnemyKilled(const std::string&) const { return false; }

void PlayerController::OnIceCubeSpawn(IceCube* cube) {
    if (!cube) return;
    std::erase_if(iceCubesSpawned, [](const Ref<IceCube>& c) { return !c; });
    if (std::find(iceCubesSpawned.begin(), iceCubesSpawned.end(), cube) != iceCubesSpawned.end()) return;
    if (static_cast<int>(iceCubesSpawned.size()) >= IceCubeSpawnClamp) {
        // Its Die unregisters it; it leaves the list even when that did nothing.
        const Ref<IceCube> oldest = iceCubesSpawned.front();
        oldest->Die();
        std::erase(iceCubesSpawned, oldest);
    }
    iceCubesSpawned.emplace_back(cube);
}

void PlayerController::OnIceCubeDestroy(IceCube* cube) {
    std::erase_if(iceCubesSpawned, [cube](const Ref<IceCube>& c) { return !c || c == cube; });
}

std::vector<Ref<IceCube>> PlayerController::GetIceCubes() const {
    std::vector<Ref<IceCube>> out;
    for (const Ref<IceCube>& c : iceCubesSpawned)
        if (c) out.push_back(c);
    return out;
}

void PlayerController::OnLevelUp() {}

bool PlayerController::IsHeavyBodyForwardToThrow(Ref<ITelekinetic>& telekinetic, float) const {
    telekinetic = Ref<ITelekinetic>();
    return false;
}

void PlayerController::SetStatusAlternativeFire(bool) {}

void PlayerController::SetFocusState(bool) {}

// --- Hit contract -----------------------------------------------------------

std::vector<Ref<DebuffInfo>> PlayerController::GetDebuffs() const { return {}; }

bool PlayerController::HasMagicResist(MagicSchool) { return false; }

void PlayerController::ApplyDebuff(DebuffInfo*) {}

void PlayerController::RemoveDebuff(DebuffInfo*, bool) {}

bool PlayerController::HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>& debuffInfos) const {
    debuffInfos.clear();
    return false;
}

void PlayerController::ClearAllDebuffs() {}

bool PlayerController::HasDebuff(MagicSchool, Ref<DebuffInfo>& debuffInfo) const {
    debuffInfo = Ref<DebuffInfo>();
    return false;
}

void PlayerController::GetDamage(float, MagicSchool, bool) {}

void PlayerController::Heal(float) {}

bool PlayerController::IsDead() const { return false; }

bool PlayerController::IsInStealth() const { return inStealth; }

void PlayerController::Die() {}

void PlayerController::SetTargeted(bool) {}

Transform* PlayerController::GetHitPivot() const { return &transform(); }

int PlayerController::GetEntityLevel() const { return 1; }

void PlayerController::ScalePower(float) {}

// --- Vitals -----------------------------------------------------------------

float PlayerController::GetMaxHP() const { return 100.0f; }

void PlayerController::Respawn(bool withLevelReload) {
    if (withLevelReload) {
        if (gameController) gameController->RestartLevel(true);
        return;
    }
    PlacePlayerOnSpot();
    Activate();
}

void PlayerController::ReviveHealth() {}

void PlayerController::RequestRewardForRevive() {}

void PlayerController::ApplyTemporaryBonus(TemporaryBonusType) {}

void PlayerController::CancelTemporaryBonus(TemporaryBonusType) {}

void PlayerController::SetFreezeHpMp(bool isFreeze) { isFreezeHpMp = isFreeze; }

void PlayerController::SetBotCombatState(PatrollingBot*, bool) {}

bool PlayerController::IsInCombat() const { return false; }

}  // namespace sky
