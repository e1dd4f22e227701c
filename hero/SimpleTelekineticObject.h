#pragma once
// The generic physics prop the hero lifts by telekinesis (a crate, a cube, a
// piece of debris): it keeps a debuff table with visuals, resists chosen
// schools, wears its telekinesis resistance down under the spell, hangs on a
// spring joint under the spell's drag body, can be pulled, pushed and
// thrown, shows an outline while held and a highlight while aimed at, and
// jumps back to its spawn point when carried too far. It takes no damage.
// Props start switched off; the hero's activator switches them on.
#include <memory>
#include <vector>

#include "bots/IEnemiesManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "hero/DebuffTable.h"
#include "hero/DebuffVisual.h"
#include "hero/ITelekinetic.h"
#include "hero/TelekinesisResistance.h"

namespace sky {

class IGameController;
class IGameUIController;
class MeshRenderer;
class PlayerController;
class Rigidbody;
class SpringJoint;
class TelekinesisResistCanvas;

class SimpleTelekineticObject : public MonoBehaviour, public virtual ITelekinetic {
public:
    static void Describe(TypeBuilder<SimpleTelekineticObject>& t);

    static constexpr float DefaultAngularDrag = 1.0f;
    static constexpr float ForcedMovementAngularDrag = 30.0f;
    static constexpr float CombatTextIntervalMin = 1.0f;  // s between two level-gate texts
    static constexpr float HipsJointForce = 500.0f;
    static constexpr float JointDamper = 100.0f;
    static constexpr float JointMinDistance = 0.1f;
    static constexpr float JointMaxDistance = 0.2f;

    int entityLevel = 1;  // the hero's Telekinesis level must reach it; multiplies the resistance
    Ref<MeshRenderer> mesh;  // shows the aim highlight; the outline's mesh source
    std::shared_ptr<Material> defaultMaterial;
    std::shared_ptr<Material> highlightMaterial;
    int telekineticWeight = 1;
    float pushCoef = 1.0f;  // multiplier of pushes and throws
    float telekinesisResistance = 0.0f;   // base; 0 or less: always draggable
    float telekinesisTimeRecover = 0.0f;  // s after release until the resistance is back
    Ref<TelekinesisResistCanvas> telekinesisResistCanvas;
    bool jointAnchorInPlayer = false;  // hang on the hero's own body instead
    bool respawnAtDistance = false;
    float distanceToRespawn = 20.0f;  // m from the spawn point
    std::shared_ptr<Material> telekinesisDraggingOutlineMaterial;
    std::vector<DebuffVisual> debuffVisuals;
    std::vector<MagicSchool> debuffResists;

    // --- Own operations -------------------------------------------------------
    void SetPlayerController(PlayerController* hero);
    // Attaches the object under the drag body when the hero's Telekinesis
    // level reaches entityLevel; below it a red level text, once a second.
    void StartDragging(Rigidbody* dragBody) override;
    // Joint gone, angular drag and collisions back, recovery counting from 0,
    // highlight and outline off.
    virtual void Release();

    bool IsInitialized() const { return initialized; }
    const Vector3& GetSpawnPosition() const { return spawnPos; }
    const TelekinesisResistance& Resistance() const { return resistance; }
    SpringJoint* GetJoint() const { return joint.Get(); }
    GameObject* GetOutline() const { return draggingOutlineVisual.Get(); }
    const DebuffTable& Debuffs() const { return debuffs; }

    // --- Hit contract -----------------------------------------------------------
    std::vector<Ref<DebuffInfo>> GetDebuffs() const override { return debuffs.Keys(); }
    bool HasMagicResist(MagicSchool magicSchool) override;
    void ApplyDebuff(DebuffInfo* debuff) override;
    void RemoveDebuff(DebuffInfo* debuff, bool removeFromList) override;
    bool HasConflictingDebuffs(MagicSchool school, std::vector<Ref<DebuffInfo>>& debuffInfos) const override;
    void ClearAllDebuffs() override;
    bool HasDebuff(MagicSchool school, Ref<DebuffInfo>& debuffInfo) const override;
    void GetDamage(float, MagicSchool, bool) override {}
    void Heal(float) override {}
    bool IsDead() const override { return false; }
    bool IsInStealth() const override { return false; }
    void Die() override {}
    Transform* GetTransform() const override { return &transform(); }
    void SetTargeted(bool value) override;
    Transform* GetHitPivot() const override { return &transform(); }
    int GetEntityLevel() const override { return entityLevel; }
    void ScalePower(float) override {}

    // --- Telekinesis ------------------------------------------------------------
    void ForcedMoveTo(const Vector3& position) override;
    void StopForcedMovement() override { Release(); }
    void Pull(float pullForce, const Vector3& pullPosition, bool isLevitating) override;
    void EndPulling() override { Release(); }
    void Push(float explosionForce, const Vector3& explosionPosition, float explosionRadius, float damage,
              float upwardsModifier, DebuffInfo* debuff) override;
    void PushFromPlayer(float pushForce, float damage) override;
    void EndDragging() override { Release(); }
    void DisableDragging() override;
    bool IsDraggable() const override { return resistance.canBeDragged; }
    int GetTelekineticWeight() const override { return telekineticWeight; }
    void UpdateTelekinesisResistance() override;
    void ReduceTelekinesisResistance(float f) override { resistance.Reduce(f); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Services, enemies-manager registration, body and hero, spawn point.
    void InitState();
    void SetFullResistance();
    void SetOutlineVisible(bool visible);
    // Velocity and spin zero, angular drag for a forced move.
    void StopBody();
    // Draggable and with a body: the body; else null.
    Rigidbody* MovableBody() const;
    PlayerController* Hero();

    Ref<IEnemiesManager> enemiesManager;
    Ref<IGameController> gameController;
    Ref<IGameUIController> gameUIController;

    Ref<SpringJoint> joint;
    Ref<Rigidbody> body;
    Ref<Transform> playerTransform;
    Ref<PlayerController> player;
    float combatTextDelay = 0.0f;  // s until the next level-gate text may show
    bool initialized = false;
    Vector3 spawnPos;
    TelekinesisResistance resistance;
    bool isTelekinesisResistCanvasActive = false;
    Ref<GameObject> draggingOutlineVisual;
    DebuffTable debuffs;

private:
    void UpdateResistBar();
    void ProcessDebuffs(float dt);
    std::vector<Ref<DebuffInfo>> expiredScratch;
};

}  // namespace sky
