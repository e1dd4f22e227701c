#pragma once
// The hero: one component on the level's hero object, with a character
// collider, a rigid body, a camera child and one arm rig per spell school.
// Other subsystems call it directly, on the hero they get from
// IGameController::GetPlayerController or find in the scene; everything they
// call is virtual, so tests can stand a subclass in.
//
// This header is the hero's whole public surface. Implemented here: the rig
// look-ups, the live ice blocks, the inert hit-contract answers and the
// start-up hand-over; locomotion, spells, casting and vitals fill in the
// remaining bodies in place (PlayerController_*.cpp).
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "flow/TemporaryBonusType.h"
#include "hero/ArmInHand.h"
#include "hero/IHittable.h"
#include "hero/MagicSchool.h"
#include "hero/PlayerState.h"

namespace sky {

class HookPoint;
class IceCube;
class IGameController;
class ITelekinetic;
class PatrollingBot;
class Projectile;
class Rigidbody;
class Transform;
class WeaponController;
class WeaponInfo;

class PlayerController : public MonoBehaviour, public virtual IHittable {
public:
    static void Describe(TypeBuilder<PlayerController>& t);

    // Live frost ice blocks at most.
    static constexpr int IceCubeSpawnClamp = 3;

    // --- State other subsystems read and write -------------------------------
    bool inStealth = false;            // hidden from enemies
    Ref<Transform> playerCanvas;       // parent of floating texts near the hero (authored)
    Ref<Transform> muzzleTransform;    // the casting hand (authored)
    Ref<HookPoint> currentHookPoint;   // the point under the crosshair, written by the hub
    bool isInHubPuzzleArea = false;    // ground spells spawn nothing while set
    bool isFreezeHpMp = false;         // health and mana frozen (cheat panel)
    float cheatSpeed = 1.0f;           // speed factor set by the cheat panel
    std::vector<ArmInHand> armsInHand;  // one rig per school (authored)
    std::vector<MagicSchool> defaultTools;  // granted at every start (authored)

    // --- Locomotion, look and hooking ----------------------------------------
    Transform* GetTransform() const override;
    // The hero's rigid body (drag anchor); null without one.
    Rigidbody* Body() const;
    bool IsInHubPuzzleArea() const { return isInHubPuzzleArea; }
    virtual bool IsRunning() const;
    virtual float GetSpeed() const;
    virtual float GetMass() const;
    virtual void SetCheatSpeed(float value);
    virtual void Jump();
    // farce: the push comes from outside (spikes) and the stick cannot steer it.
    virtual void Push(const Vector3& direction, bool farce);
    virtual void TeleportTo(const Vector3& pos);
    // Inputs on, or off with the ground speed stopped.
    virtual void Activate();
    virtual void Deactivate();
    bool AreInputsActive() const { return inputsActive; }
    virtual bool CanHookToPoint() const;
    virtual void SetHookPoint(HookPoint* hookPoint);
    virtual void OnSuperheroBulletLaunched();
    virtual void StartHookingState();
    virtual void StopHookingState();
    virtual void SetFlyState();
    virtual void PlacePlayerOnSpot();
    PlayerState GetPlayerState() const { return playerState; }

    // --- Spells ---------------------------------------------------------------
    virtual bool HasSpell(MagicSchool school) const;
    // Grants a spell the hero does not own yet; nothing when owned.
    virtual void GiveNewArm(MagicSchool school);
    virtual void EquipArm(MagicSchool school);
    // Forgets every owned spell and grants the default ones again.
    virtual void ResetArmsState();
    // The record of the first rig of that school; empty without such a rig,
    // its object or its weapon controller.
    virtual Ref<WeaponInfo> GetWeaponInfo(MagicSchool school) const;
    // GetWeaponInfo of every rig in rig order (entries may be empty).
    virtual std::vector<Ref<WeaponInfo>> GetWeaponInfos() const;
    // The same for the rigs whose school the hero owns.
    virtual std::vector<Ref<WeaponInfo>> GetEquippedWeapons() const;
    virtual Ref<WeaponInfo> GetCurrentWeaponInfo() const;
    // The weapon controller of the first rig of that school; empty without one.
    virtual Ref<WeaponController> GetWeaponControllerForSpell(MagicSchool school) const;
    // The projectile template of the current school's record; empty for
    // spells without one.
    virtual PrefabTemplate<Projectile> GetCurrentProjectileInHands() const;
    virtual Transform* GetMuzzle() const;
    virtual bool IsEnoughManaForSpell() const;
    virtual float GetSkillCooldown(MagicSchool school) const;
    virtual void SetSkillCooldown(MagicSchool school, float cooldown);
    virtual void SetAimState();
    virtual void PrepareToCast();
    virtual void OnShootBegin();
    virtual void StartMagicCasting();
    virtual void StopMagicCasting();
    virtual void Kick();
    virtual bool CanKick() const;
    virtual void OnEnemyKilled(PatrollingBot* enemy);
    // Some killed bot's title contains `name` (ordinal).
    virtual bool IsEnemyKilled(const std::string& name) const;
    // A block was enabled: with IceCubeSpawnClamp blocks listed the oldest
    // dies first (and leaves the list even if it was already gone), then the
    // block is appended once.
    virtual void OnIceCubeSpawn(IceCube* cube);
    // The block leaves the list when listed.
    virtual void OnIceCubeDestroy(IceCube* cube);
    // The live blocks, oldest first.
    std::vector<Ref<IceCube>> GetIceCubes() const;
    // Level-up effect and the weapon's power scale re-applied.
    virtual void OnLevelUp();
    // The telekinetic body on the first collider along the screen-centre ray
    // within distanceRay; false and empty without one.
    virtual bool IsHeavyBodyForwardToThrow(Ref<ITelekinetic>& telekinetic, float distanceRay) const;
    virtual void SetStatusAlternativeFire(bool toogle);
    virtual void SetFocusState(bool state);
    MagicSchool GetCurrentMagic() const { return currentMagic; }

    // --- Hit contract (debuffs, targeting and power are inert on the hero) ----
    std::vector<Ref<DebuffInfo>> GetDebuffs() const override;
    bool HasMagicResist(MagicSchool magicSchool) override;
    void ApplyDebuff(DebuffInfo* debuff) override;
    void RemoveDebuff(DebuffInfo* debuff, bool removeFromList) override;
    bool HasConflictingDebuffs(MagicSchool school, std::vector<Ref<DebuffInfo>>& debuffInfos) const override;
    void ClearAllDebuffs() override;
    bool HasDebuff(MagicSchool school, Ref<DebuffInfo>& debuffInfo) const override;
    void GetDamage(float amount, MagicSchool magicSchool, bool isPeriodical) override;
    void Heal(float amount) override;
    bool IsDead() const override;
    bool IsInStealth() const override;
    void Die() override;
    void SetTargeted(bool value) override;
    Transform* GetHitPivot() const override;
    int GetEntityLevel() const override;
    void ScalePower(float scale) override;

    // --- Vitals ---------------------------------------------------------------
    virtual float GetMaxHP() const;
    // true: the game controller restarts the level; false: back on the start
    // pose, inputs on.
    virtual void Respawn(bool withLevelReload);
    virtual void ReviveHealth();
    virtual void RequestRewardForRevive();
    virtual void ApplyTemporaryBonus(TemporaryBonusType bonusType);
    virtual void CancelTemporaryBonus(TemporaryBonusType bonusType);
    virtual void SetFreezeHpMp(bool isFreeze);
    virtual void SetBotCombatState(PatrollingBot* bot, bool inCombat);
    virtual bool IsInCombat() const;
    Transform* GetCanvasTransform() const { return playerCanvas.Get(); }

protected:
    void Awake() override;
    // Services filled, start pose kept, inputs off, then the hero hands
    // itself to the game controller.
    void Start() override;

    Ref<IGameController> gameController;

    Ref<Rigidbody> body;
    PlayerState playerState = PlayerState::Idle;
    bool inputsActive = false;
    Vector3 spawnPosition;
    Quaternion spawnRotation;
    std::vector<MagicSchool> spellsInInventory;  // owned, in grant order
    MagicSchool currentMagic = MagicSchool::Fire;
    std::vector<Ref<IceCube>> iceCubesSpawned;   // oldest first

private:
    const ArmInHand* FindRig(MagicSchool school) const;
};

}  // namespace sky
