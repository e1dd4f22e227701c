#pragma once
// The bot actor of every enemy and civilian: one component on a character
// placed in the level. It owns health and level, the hit and telekinesis
// contracts, its debuffs, the switch between the animated model and the
// ragdoll, the behaviour states that move it, and its death, loot and
// removal. Other subsystems hold it through IHittable, ITelekinetic and
// IEntity, pool it by name (IPooledObject), and call the few operations of
// its own below; its states reach it through IBotStateSwitcher.
//
// This header is the bot's whole surface, in the order of its data model.
// PatrollingBot.cpp: settings, load checks, lifecycle, entity and pool
// contracts; _Damage: damage, death, removal and the frame; _States: the
// state machine and alerts; _Debuffs: resists, debuffs and spreading;
// _Telekinesis: grabs, pushes, the ragdoll switch, the shove and the get-up.
#include <array>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "bots/IBotStateSwitcher.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "framework/IPooledObject.h"
#include "framework/ParticlePooledObject.h"
#include "hero/DebuffTable.h"
#include "hero/DebuffVisual.h"
#include "hero/ITelekinetic.h"
#include "hero/MagicSchool.h"
#include "world/IEntity.h"

namespace sky {

class AdditionalMagicResist;
class ArrowEventSO;
class BarsController;
class BaseState;
class BotAnimatorController;
class BotCanvas;
class BotGun;
class Collider;
class DebuffInfo;
class DestroyedPartsThrower;
class DialogCanvas;
class DropInfo;
class GameObject;
class IBotsActiveController;
class IDropManager;
class IEnemiesManager;
class IGameController;
class IGameUIController;
class ILevelEntitiesManager;
class IQuestsManager;
class ISoundManager;
class NavMeshAgent;
class PatrollingBotSpawner;
class PlayerController;
class PlayerReachabilityForBulletChecker;
class RagDoll;
class Renderer;
class Rigidbody;
class Transform;

class PatrollingBot : public MonoBehaviour,
                      public virtual ITelekinetic,
                      public virtual IEntity,
                      public IPooledObject,
                      public virtual IBotStateSwitcher {
public:
    static void Describe(TypeBuilder<PatrollingBot>& t);

    PatrollingBot();
    ~PatrollingBot() override;

    // --- Constants -----------------------------------------------------------
    static constexpr float TimingBannedPatrol = 10.0f;         // s of patrol ban
    static constexpr float CombatTextIntervalMin = 1.0f;       // s between refusal texts
    static constexpr float MinDamagePeriod = 0.2f;             // s of the hit cooldown
    static constexpr float MaxRagdollGroundCheckDistance = 100.0f;  // m of the get-up ground ray
    static constexpr float DeactivationDistance = 100.0f;      // m: a bot getting up farther away is removed
    static constexpr float LookStateMultiplierSpeed = 1.5f;    // speed factor while hunting
    static constexpr int TelekineticWeight = 10;
    static constexpr float PanicSpeedMultiplier = 3.0f;        // speed factor while panicking
    static constexpr float SpreadElectricityDamage = 10.0f;    // the direct hit an electric touch deals
    static constexpr float ShoveDistance = 0.75f;              // m a resisting bot is shoved by a blast
    static constexpr float ShoveSpeed = 5.0f;                  // m/s
    static constexpr float ShoveArrivalDistance = 0.2f;        // m
    static constexpr float GetUpMaxRagdollSpeed = 0.1f;        // m/s: a faster ragdoll waits again

    // --- Settings (authored), in order ---------------------------------------
    std::string title = "Bot";  // the kind: quests and analytics match it; the entity name
    Ref<NavMeshAgent> navAgent;
    Ref<ArrowEventSO> arrowExplodeEvent;  // arrow explosions with their position
    Ref<PatrollingBotSpawner> patrollingBotSpawner;  // empty: the nearest one among the parents
    Ref<BotAnimatorController> botAnimatorController;
    Ref<BotGun> botGun;  // empty: the bot fights in melee
    Ref<Transform> hitPivot;        // where weapons aim
    Ref<Transform> headTramsform;   // the line of fire starts here
    int botLevel = 1;               // the hero's school level must reach it to hurt the bot
    float health = 10.0f;           // full health
    float gettingUpTime = 3.0f;     // s in ragdoll before trying to stand up
    bool isVisible = true;          // false: hidden until a quest shows it
    bool isFriendly = false;        // takes nothing, shows no health bar
    bool spawnInRagdollState = false;
    Ref<RagDoll> ragdoll;           // empty: falls by animation only
    Ref<RagDoll> ragdollSkeleton;   // burnt body shown at a burning death
    float meleeAttackDistModifier = 1.0f;
    float attackPeriod = 1.0f;        // s between attacks
    float attackAnimLength = 1.0f;    // s a gun bot starts its attack animation before it fires
    float attackAngleOffset = 0.0f;   // degrees of extra turn while attacking
    float playerFarDetectDistance = 15.0f;  // m
    float playerDetectAngle = 60.0f;        // degrees, half-angle of the sight cone
    float nearestBotsAlertRadius = 4.0f;    // m
    bool isCivilianNpc = false;             // panics where an enemy would hunt
    LayerMask groundMask;                   // ground for the get-up test and the shove
    std::vector<DebuffVisual> debuffVisuals;
    std::vector<MagicSchool> magicResists;  // immune schools (their icons on the canvas)
    bool useAdditionalMagicResist = false;
    Ref<AdditionalMagicResist> additionalMagicResist;
    Ref<GameObject> botModel;  // the animated model, hidden while a ragdoll shows
    Ref<BotCanvas> botCanvas;
    Ref<DialogCanvas> dialogCanvas;  // empty: speech requests do nothing
    Ref<BarsController> barsController;
    std::vector<Ref<Renderer>> meshes;  // body meshes recoloured by focus and debuffs
    std::shared_ptr<Material> defaultMaterial;
    std::shared_ptr<Material> highlightMaterial;
    Ref<DropInfo> dropInfo;  // rolled at death
    float telekinesisResistance = 0.0f;   // per bot level; 0: none
    float telekinesisTimeRecover = 0.0f;  // s until worn resistance is back
    std::shared_ptr<Material> telekinesisDraggingOutlineMaterial;
    bool isHelpBegging = false;
    std::string helpBeggingText = "Help!";
    bool isRobot = false;  // explodes into parts when removed, never burns to a skeleton
    PrefabTemplate<ParticlePooledObject> explosion;  // a robot's removal effect (pooled)
    Ref<DestroyedPartsThrower> destroyedPartsThrower;

    // --- Run-time state ------------------------------------------------------
    // Schools the bot passes on by touch, in this order.
    static constexpr std::array<MagicSchool, 2> spreadableDebuffs = {MagicSchool::Fire, MagicSchool::Electricity};
    float maxHealth = 0.0f;       // health x powerScale
    float currentHealth = 0.0f;   // dead at 0 or below

    // --- Accessors -----------------------------------------------------------
    BotAnimatorController* AnimatorController() const { return botAnimatorController.Get(); }
    const std::vector<MagicSchool>& MagicResists() const { return magicResists; }
    bool IsPatrolBanned() const { return isPatrolBanned; }
    NavMeshAgent* Agent() const { return navAgent.Get(); }
    bool IsCivilianNpc() const { return isCivilianNpc; }
    float DefaultMovingSpeed() const { return defaultMovingSpeed; }
    float MeleeAttackDistModifier() const { return meleeAttackDistModifier; }
    float AttackPeriod() const { return attackPeriod; }
    float AttackAngleOffset() const { return attackAngleOffset; }
    float AttackAnimLength() const { return attackAnimLength; }
    float PowerScale() const { return powerScale; }
    float DetectAngle() const { return playerDetectAngle; }
    float FarDetectDistanceSqr() const { return playerFarDetectDistance * playerFarDetectDistance; }
    const std::string& BotTitle() const { return title; }
    const std::string& GetTitle() const { return title; }
    bool IsFriendly() const { return isFriendly; }
    float HP() const { return currentHealth; }
    DropInfo* GetDropInfo() const { return dropInfo.Get(); }
    bool IsStunned() const { return isStunned; }
    bool IsDragging() const { return isDragging; }
    bool IsPushed() const { return isPushed; }
    BaseState* CurrentState() const { return currentState; }
    PlayerController* Player() const { return playerController.Get(); }
    IBotsActiveController* ActiveController() const;
    bool HasStarted() const { return started; }
    bool NeedHelp() const { return needHelp; }
    float TimeToGetUp() const { return timeToGetUp; }
    float TimerPatrolBanned() const { return timerPatrolBanned; }
    float CurrentTelekinesisResistance() const { return currentTelekinesisResistance; }
    float CurrentTelekinesisTimeRecover() const { return currentTelekinesisTimeRecover; }
    bool IsShoving() const { return shoving; }
    const DebuffTable& ActiveDebuffs() const { return activeDebuffs; }
    // The current state is a T.
    template <class T>
    bool InState() const {
        return currentState && IBotStateSwitcher::IsA<T>(*currentState);
    }
    // The first state of the list that is a T (every bot holds one of each).
    template <class T>
    T* FindState() const {
        for (const auto& s : allStates)
            if (T* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // The positions of its patrol points, each spot once; a bot its spawner
    // does not list patrols its start position.
    std::vector<Vector3> PatrolPointPositions() const;

    // --- IHittable -------------------------------------------------------------
    std::vector<Ref<DebuffInfo>> GetDebuffs() const override;
    bool HasMagicResist(MagicSchool school) override;
    void ApplyDebuff(DebuffInfo* debuff) override;
    void RemoveDebuff(DebuffInfo* debuff, bool removeFromList) override;
    bool HasConflictingDebuffs(MagicSchool school, std::vector<Ref<DebuffInfo>>& debuffInfos) const override;
    void ClearAllDebuffs() override;
    bool HasDebuff(MagicSchool school, Ref<DebuffInfo>& debuffInfo) const override;
    void GetDamage(float amount, MagicSchool magicSchool, bool isPeriodical) override;
    void Heal(float amount) override;  // does nothing
    bool IsDead() const override { return currentHealth <= 0.0f; }
    bool IsInStealth() const override { return false; }
    void Die() override;
    Transform* GetTransform() const override;
    void SetTargeted(bool value) override;
    Transform* GetHitPivot() const override;
    int GetEntityLevel() const override { return botLevel; }
    void ScalePower(float scale) override;

    // --- ITelekinetic ----------------------------------------------------------
    void ForcedMoveTo(const Vector3& position) override;
    void StopForcedMovement() override;
    void Pull(float pullForce, const Vector3& pullPosition, bool isLevitating) override;
    void EndPulling() override;
    void Push(float explosionForce, const Vector3& explosionPosition, float explosionRadius, float damage,
              float upwardsModifier, DebuffInfo* debuff) override;
    void PushFromPlayer(float pushForce, float damage) override;
    void StartDragging(Rigidbody* dragBody) override;
    void EndDragging() override;
    void DisableDragging() override;
    bool IsDraggable() const override { return canBeDragged; }
    int GetTelekineticWeight() const override { return TelekineticWeight; }
    void UpdateTelekinesisResistance() override;
    void ReduceTelekinesisResistance(float f) override;

    // --- IEntity ---------------------------------------------------------------
    // With isVisible set only records true; otherwise records the value and
    // switches the bot's object with it.
    void SetVisibleForPlayer(bool visible) override;
    bool IsVisibleForPlayer() const override { return isVisibleForPlayer; }
    // The status canvas's transform when there is one, else the bot's own.
    Transform* GetPointerAnchor() const override;
    // The title (an empty one too).
    std::string GetEntityName() const override { return title; }

    // --- IPooledObject: the object's name --------------------------------------
    std::string GetName() const override;
    void SetName(const std::string& value) override;

    // --- IBotStateSwitcher -----------------------------------------------------
    using IBotStateSwitcher::SwitchState;
    void SwitchState(bool (*isType)(const BaseState& state)) override;
    Ref<BotAnimatorController> GetAnimatorController() const override { return botAnimatorController; }

    // --- Operations called from outside ----------------------------------------
    // The speech bubble shown or hidden with the text; nothing without one.
    virtual void ShowDialog(bool value, const std::string& text);
    // The "Victory" animation.
    virtual void ShowVictory();
    // A non-empty text replaces helpBeggingText.
    virtual void SetHelpBeggingState(bool value, const std::string& text);
    // The hips' position; for a bot without a ragdoll the origin and true.
    virtual Vector3 GetRagdollPosition(bool& withoutRagdollBot) const;
    virtual void OnSpiderWebAttach(DebuffInfo* debuff);
    virtual void OnSpiderWebRemove();
    // A shot landed near the bot.
    virtual void ReactionOnAttackNearby(const Vector3& position);
    // The cached line of fire from the head to the hero.
    virtual bool PlayerIsReachableForBullet();
    bool IsFrozen() const;
    bool IsStalkeringPlayer() const;
    bool IsStalkingPlayer() const { return IsStalkeringPlayer(); }
    // The ragdoll exists and is shown.
    bool IsInRagdoll() const;
    bool BotWithoutRagdoll() const;
    // The get-up animation plays.
    bool IsStandUpNow() const;
    // A Fire debuff is active.
    bool IsFiredNow() const;
    void PatrolBanStatusActivate();
    // Clear-out of the enemies manager: the bot goes back to the pool.
    virtual void RemoveFromScene();
    // Removal for good: health -1 (the disable counts the kill), the culler
    // forgets the bot, a robot explodes, the object is destroyed at the end
    // of the frame.
    virtual void DeactivateBot();
    // Arrow explosions announced on arrowExplodeEvent.
    virtual void ArrowExplode(Vector3 position);
    virtual void ActivateNearBots();
    virtual void ChangeBehaviorToActive();
    virtual void SetRagdollActive(bool on, bool levitating);
    virtual void ActivateRagdollSkeleton();
    bool IsGroundCheckForRagdoll() const;
    // Damage-over-time ticks and expiry of the frame.
    void ProccessDebuffs();
    virtual void ShowTelekinesisOutline();
    virtual void HideTelekinesisOutline();
    void DisablePushedFlag() { isPushed = false; }
    void ActivateTelekinesisResistCanvas(bool value);

protected:
    // Services filled when missing, hero and culler found, canvas hidden,
    // registered with the enemies manager.
    void OnEnable() override;
    // The first-start steps, in order.
    void Start() override;
    // Level entity and alert icon off; unregistered with isDead = (started
    // and currentHealth <= 0): a bot disabled before it first started is no kill.
    void OnDisable() override;
    void OnDestroy() override;
    // The per-frame steps, in order.
    void Update() override;
    // Fire and Electricity pass to what touches the bot's triggers, or whose
    // trigger the bot's collider enters.
    void OnTriggerEnter(Collider& other) override;

    void FillServices();
    // The state objects, built once at first start; Idle becomes current
    // without its entry step.
    virtual void BuildStates();

    // --- Services (injected) ---------------------------------------------------
    Ref<IGameController> gameController;
    Ref<IGameUIController> gameUIController;
    Ref<ISoundManager> soundManager;
    Ref<IEnemiesManager> enemiesManager;
    Ref<IDropManager> dropManager;
    Ref<IQuestsManager> questsManager;
    Ref<ILevelEntitiesManager> levelEntitiesManager;

    // --- Run-time state, in order ----------------------------------------------
    BaseState* currentState = nullptr;  // one of allStates
    std::vector<std::unique_ptr<BaseState>> allStates;
    float timerPatrolBanned = 0.0f;
    bool isStunned = false;
    bool isDragging = false;
    bool isPushed = false;
    bool isPatrolBanned = false;
    bool canBeDragged = true;
    // Keyed by asset identity, in the order applied, with the visuals made for them.
    DebuffTable activeDebuffs;
    Ref<PlayerController> playerController;
    Ref<Collider> botCollider;  // the first solid collider on the bot's object
    float timeToGetUp = 0.0f;
    float defaultMovingSpeed = 0.0f;
    float combatTextDelay = 0.0f;
    bool isVisibleForPlayer = true;
    float periodicalDamageCollector = 0.0f;
    float damageDelay = 0.0f;
    float powerScale = 1.0f;
    std::shared_ptr<Material> currentMaterial;
    float currentTelekinesisResistance = 0.0f;
    float currentTelekinesisTimeRecover = 0.0f;
    bool isTelekinesisResistCanvasActive = false;
    std::unique_ptr<PlayerReachabilityForBulletChecker> playerReachabilityForBulletChecker;
    Ref<GameObject> draggingOutlineVisualRagdoll;
    Ref<GameObject> draggingOutlineVisualNotRagdoll;
    Ref<IBotsActiveController> botsActiveController;
    bool needHelp = false;

    bool started = false;  // the first start has run
    bool arrowSubscribed = false;
    bool deathReported = false;   // loot and kill reports went out in this life
    bool knockedDown = false;     // a bot without a ragdoll lies after a knock-down
    Vector3 startPosition;        // the patrol point of a bot no spawner lists
    bool shoving = false;
    Vector3 shoveDestination;

private:
    // The get-up step of a bot with a ragdoll; true when the frame ends here.
    bool GetUpStep(float dt);
    // A bot without a ragdoll back on its feet after a knock-down.
    void StandUpWithoutRagdoll();
    // Die then DeactivateBot, unless the bot is dying already.
    void DieAndRemove();
    // The distance culler stops switching the bot (a dying body must run its
    // dying state wherever it lies); true when the culler listed it.
    bool LeaveCuller();
    void StartShove(Vector3 direction);
    void ShoveStep(float dt);
    void SpreadDebuffsTo(Collider& other);
    void ShowStatus(const std::string& text) const;
};

}  // namespace sky
