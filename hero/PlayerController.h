#pragma once
// The hero: one component on the level's hero object, with a character
// collider, a kinematic rigid body, a trigger volume, a camera child and one
// arm rig per spell school. Other subsystems call it directly, on the hero
// they get from IGameController::GetPlayerController or find in the scene;
// everything they call is virtual, so tests can stand a subclass in.
//
// One header, the behaviour split by concern: PlayerController.cpp (start,
// frame order, input, triggers), _Locomotion.cpp (states, ground movement,
// flight, hooking, look, camera), _Spells.cpp (owned spells, equipping,
// casting, blink, kick, kill log, ice blocks) and _Vitals.cpp (health, mana,
// damage, death, revive, respawn, stealth, bonuses).
//
// Frame order: each physics step the state machine; each frame the camera
// bob, mana regeneration, the stealth countdown, the blink marker, the mana a
// cast spends, the cooldowns, the cast-sound tick, the health tick and the
// mana shown on the HUD; after each frame's updates the look.
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimHash.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "flow/TemporaryBonusType.h"
#include "framework/SlowUpdateProc.h"
#include "framework/SoundType.h"
#include "hero/ArmInHand.h"
#include "hero/IHittable.h"
#include "hero/MagicSchool.h"
#include "hero/PlayerState.h"

namespace sky {

class AnalyticsManager;
class Animator;
class Camera;
class CharacterController;
class Collider;
class DropInfo;
class EventSO;
class HoldableObjectController;
class HookPoint;
class IAdsManager;
class IceCube;
class IDropManager;
class IGameController;
class IGameUIController;
class IInputManager;
class ILevelEntitiesManager;
class IQuestsManager;
class ISoundManager;
class ITelekinetic;
class ITutorialManager;
class ParticleSystem;
class PatrollingBot;
class PlayableDirector;
class PostEffectVolume;
class Projectile;
class Rigidbody;
class Transform;
class WeaponController;
class WeaponInfo;

class PlayerController : public MonoBehaviour, public virtual IHittable {
public:
    static void Describe(TypeBuilder<PlayerController>& t);

    // --- Constants ------------------------------------------------------------
    // Ground speed below which the hero stands; also the length below which
    // the push velocity is zeroed and the arrival distance at a hook point.
    static constexpr float MovementSpeedEpsilon = 0.05f;
    static constexpr float FootstepDelay = 0.5f;  // s of game time between footstep checks
    static constexpr float PitchAngleLimit = 80.0f;
    static constexpr float CameraSensitivityFactor = 0.37f;
    static constexpr const char* PuzzleAreaTag = "PuzzleArea";
    // The owned schools: their numbers joined by "," ("10,20,150").
    static constexpr const char* ArmsInHandKey = "ArmsInHandKey";
    static constexpr float TimingMagicSound = 3.0f;  // s between repeats of the cast sound
    static constexpr int IceCubeSpawnClamp = 3;       // live frost ice blocks at most
    static constexpr int HandsCastAnimHash = AnimHash("Cast");
    static constexpr int KickHitsCapacity = 32;
    static constexpr float BlinkMarkerDistance = 20.0f;
    static constexpr float BlinkDropDistance = 10.0f;

    // --- Authored settings: locomotion ------------------------------------------
    float moveSpeed = 10.0f;
    float acceleration = 10.0f;  // ground-speed blend and push decay, per second
    float jumpForce = 1.5f;
    float gravity = 10.0f;  // also the decay rate of the rising speed in flight
    float planningSpeedModifier = 0.2f;  // factor of gravity while gliding
    float hookingSpeed = 10.0f;  // must be above 0
    bool canFly = true;
    LayerMask groundMask;
    LayerMask obstaclesMask;  // blink and kick
    float lookTurnSpeed = 120.0f;
    float cameraShakeByMovementCoef = 1.0f;
    float cameraShakeByDamageCoef = 1.0f;
    float cameraShakeByMovementAmplitude = 0.1f;
    float cameraShakeByDamageAmplitude = 0.2f;
    float cameraShakeByDamageTime = 1.0f;  // must be above 0
    Ref<Camera> cameraController;  // the scene's main camera when not set
    float flyingFoV = 80.0f;
    float fovChangeSpeed = 10.0f;
    float fovChangeDelay = 3.0f;
    Ref<Transform> groundCheckPivot;  // the hero's own transform when not set
    Ref<HoldableObjectController> holdableObjectController;
    Ref<DropInfo> moneyLoot;
    std::vector<Ref<Transform>> pointsMoneySpawn;

    // --- Authored settings: spells --------------------------------------------
    std::vector<ArmInHand> armsInHand;      // one rig per school
    std::vector<MagicSchool> defaultTools;  // granted at every start, in order
    Ref<GameObject> blinkPointObject;
    Ref<ParticleSystem> blinkEffect;
    Ref<ParticleSystem> levelUpEffect;
    Ref<PlayableDirector> kickDirector;  // may be none
    Ref<Transform> muzzleTransform;      // the casting hand

    // --- Authored settings: vitals --------------------------------------------
    float health = 100.0f;  // base maximum health
    float mana = 100.0f;    // maximum mana
    float manaRegen = 10.0f;
    float hpRegen = 0.0f;
    float stealthLength = 15.0f;
    float movementTemporaryBoost = 0.5f;
    float healthBonusRegenRate = 0.05f;
    Ref<PostEffectVolume> stealthVolumeEffect;  // may be none
    Ref<Transform> playerCanvas;                // parent of floating texts near the hero
    Ref<EventSO> revivePlayerEvent;

    // --- State other subsystems read and write -------------------------------
    bool inStealth = false;            // hidden from enemies
    Ref<HookPoint> currentHookPoint;   // the point under the crosshair, written by the hub
    bool isInHubPuzzleArea = false;    // ground spells spawn nothing while set
    bool isFreezeHpMp = false;         // health and mana frozen (cheat panel)
    float cheatSpeed = 1.0f;           // speed factor set by the cheat panel

    // --- Locomotion, look and hooking ----------------------------------------
    Transform* GetTransform() const override;
    // The hero's rigid body (drag anchor); null without one.
    Rigidbody* Body() const;
    bool IsInHubPuzzleArea() const { return isInHubPuzzleArea; }
    virtual bool IsRunning() const;
    // The ground speed target: moveSpeed with the upgrade, the bonus and the cheat factor.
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
    // After a thrown weapon's launch: with the web school and a hook point the
    // hero flies to the point.
    virtual void OnSuperheroBulletLaunched();
    virtual void StartHookingState();
    virtual void StopHookingState();
    virtual void SetFlyState();
    // The current quest's respawn pose, else the start pose (not before the start).
    virtual void PlacePlayerOnSpot();
    PlayerState GetPlayerState() const { return playerState; }
    // The world direction of a stick vector on the camera's horizontal axes.
    Vector3 ScreenVectorToWorldMovement(const Vector2& v, bool isFlying);

    // --- Spells ---------------------------------------------------------------
    virtual bool HasSpell(MagicSchool school) const;
    // Grants a spell the hero does not own yet; nothing when owned.
    virtual void GiveNewArm(MagicSchool school);
    // Shows the rig of an owned school and takes its controller and record;
    // nothing for a school not owned or without a usable rig.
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
    // Current mana reaches the cast cost of the spell equipped now; false
    // without its record.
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
    MagicSchool GetLastMagic() const { return lastMagic; }
    // The owned schools in grant order.
    const std::vector<MagicSchool>& GetSpellsInInventory() const { return spellsInInventory; }
    bool IsCastingSpell() const { return isCastingSpell; }
    bool IsPreparedToCast() const { return preparedToCast; }
    // The equipped rig's weapon controller, or none.
    WeaponController* GetWeaponController() const;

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
    // true: the game controller restarts the level; false: back on the spawn
    // pose with full health and mana, inputs on.
    virtual void Respawn(bool withLevelReload);
    // Full health and the revive channel; nothing else changes.
    virtual void ReviveHealth();
    // The rewarded ad "revive_hero": a reward revives, a dismiss restarts.
    virtual void RequestRewardForRevive();
    virtual void ApplyTemporaryBonus(TemporaryBonusType bonusType);
    virtual void CancelTemporaryBonus(TemporaryBonusType bonusType);
    virtual void SetFreezeHpMp(bool isFreeze);
    virtual void SetBotCombatState(PatrollingBot* bot, bool inCombat);
    virtual bool IsInCombat() const;
    Transform* GetCanvasTransform() const { return playerCanvas.Get(); }
    float GetCurrentHealth() const { return currentHealth; }
    float GetCurrentMana() const { return currentMana; }
    float GetStealthTime() const { return stealthTime; }

protected:
    // Own collider and body, the owned spells from the store, the kick buffer.
    void Awake() override;
    // The start sequence: services, camera, spawn pose, default spells,
    // hand-over to the game controller, health tick, money points.
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The post-injection step: the seven input handlers, once per hero.
    void InputSubscribe();
    void OnLookVertical(float value);
    void OnLookHorizontal(float value);
    void OnHorizontalMove(float value);
    void OnVerticalMove(float value);
    void OnJumpInput(float value);
    void OnKickInput(float value);
    void OnInteractInput(float value);

    // Locomotion.
    void ChangeState(PlayerState state);
    void GroundMovement(float dt);
    void Flight(float dt);
    void Hooking(float dt);
    void GroundCheck();
    bool ControlsBlocked() const;
    void MoveFovToward(float target);
    void ShowFlyVisuals(bool shown);
    bool IsGliding() const;
    void PlayFootstepsSound();
    void UpdateCameraBob(float dt);
    void Look();
    void SetCharacterControllerEnabled(bool enabled);
    Routine CameraShakeByDamage();
    Camera* EyeCamera();

    // Spells.
    void LoadOwnedSpells();
    void StoreOwnedSpells();
    void GiveDefaultTools();
    // The first rig of the school whose object carries a weapon controller
    // with a record, or null; a rig found without them is logged once.
    const ArmInHand* UsableRig(MagicSchool school) const;
    const ArmInHand* CurrentRig() const;
    void MagicReset();
    void ShowDecorativeArrow(bool shown);
    void SpendCastMana(float dt);
    void TickCooldowns(float dt);
    void PlaceBlinkMarker();
    void DoBlink();
    void DropFrom(const Vector3& point);
    void KickStrike();
    bool CenterRay(Ray& ray) const;
    static SoundType PrepareSound(MagicSchool school);
    static SoundType CastSound(MagicSchool school);

    // Vitals.
    void RegenerateMana(float dt);
    void HealthTick();
    void StealthCountdown(float dt);
    void StartStealth();
    Routine StealthFadeIn();
    Routine DeathFall();
    void RespawnWithReload() { Respawn(true); }
    void ShowHealth();

    // --- Services ---------------------------------------------------------------
    Ref<IInputManager> inputManager;
    Ref<IGameUIController> uiController;
    Ref<IQuestsManager> questsManager;
    Ref<ISoundManager> soundManager;
    Ref<IGameController> gameController;
    Ref<AnalyticsManager> analyticsManager;
    Ref<ITutorialManager> tutorialManager;
    Ref<ILevelEntitiesManager> levelEntitiesManager;
    Ref<IAdsManager> adsManager;
    Ref<IDropManager> dropManager;

    // --- Locomotion state -------------------------------------------------------
    Ref<CharacterController> characterController;
    Ref<Rigidbody> body;
    Ref<Transform> cameraTransform;
    PlayerState playerState = PlayerState::Idle;
    bool inputsActive = false;
    bool isGrounded = true;
    bool isForcePushed = false;
    bool flyUpActive = false;
    bool preparedToCast = false;
    bool cameraShakingByDamage = false;
    Quaternion currentDir;
    Quaternion targetDir;
    Vector3 spawnPosition;
    Quaternion spawnRotation;
    Vector3 initCamPos;
    Vector3 pushVelocity;
    Vector3 moveDirection;
    Vector2 movementVector;
    float currentVelocity = 0.0f;
    float currJumpVelocity = 0.0f;
    float cameraShakeTime = 0.0f;
    float lastFootstepTime = 0.0f;
    float defaultFoV = 60.0f;
    float currFlyTime = 0.0f;
    bool isOnElevator = false;
    float deltaPitch = 0.0f;
    float deltaYaw = 0.0f;
    bool initialized = false;
    float subscribedLookTurnSpeed = 0.0f;  // lookTurnSpeed when the handlers were subscribed

    // --- Spell state ------------------------------------------------------------
    std::vector<MagicSchool> spellsInInventory;  // owned, in grant order
    std::map<MagicSchool, float> skillsCDs;
    MagicSchool currentMagic = MagicSchool::Fire;
    MagicSchool lastMagic = MagicSchool::Fire;
    int currentSpellIndex = 0;
    Ref<WeaponController> weaponController;
    Ref<WeaponInfo> currentWeaponInfo;
    Ref<Animator> handsAnimator;
    bool isCastingSpell = false;
    bool isAlternativeAttackUsedNow = false;
    std::optional<SlowUpdateProc> magicSoundProc;
    std::array<RaycastHit, KickHitsCapacity> hits;
    std::vector<Ref<IceCube>> iceCubesSpawned;   // oldest first
    std::vector<std::string> killedEnemiesPerLevel;
    // An unreadable stored list, kept as "<key>.bak" before the next write.
    std::optional<std::string> unreadableArmsText;
    mutable std::set<MagicSchool> rigProblemsLogged;

    // --- Vital state ------------------------------------------------------------
    float currentHealth = 0.0f;  // dead until the first respawn
    float currentMana = 1.0f;
    float stealthTime = 0.0f;
    std::optional<SlowUpdateProc> healthRegenProc;
    bool isEndlessMana = false;
    bool isEndlessHealth = false;
    bool isMovementBoosted = false;
    std::vector<Ref<PatrollingBot>> botsInCombat;
    RoutineHandle stealthFade;

private:
    const ArmInHand* FindRig(MagicSchool school) const;
};

}  // namespace sky
