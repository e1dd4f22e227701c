#pragma once
// The enemies service of "LoadingScene": registries of the level's bots,
// magic switches and every other hittable, the HUD enemy count (the number
// of registered bots), the stored lifetime kill count with its analytics
// event, the difficulty scaling of every hittable, and the targeting
// queries. It has no per-frame work; the registered objects add and remove
// themselves.
//
// Line of sight is one ray against the "Wall" layer only, into a reused
// two-entry buffer. Distance limits are strict. The radius query answers
// from a spatial index of the bots (BotsSpatialIndex); the other searches
// scan their list and sort their candidates nearest first (stable).
//
// A bot counts as killed when it is disabled dead, once per life: a dead
// bot switched off and on again by the distance culler before its removal
// is not counted again; its instance id is forgotten when it registers
// alive.
#include <array>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "bots/BotsSpatialIndex.h"
#include "bots/IEnemiesManager.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/RaycastHit.h"

namespace sky {

class AnalyticsManager;
class IGameController;
class IGameUIController;

class EnemiesManager : public MonoBehaviour, public virtual IEnemiesManager {
public:
    static void Describe(TypeBuilder<EnemiesManager>& t);

    static constexpr std::string_view KilledEnemyCountName = "KilledEnemyCount";

    EnemiesManager();
    ~EnemiesManager() override;

    // --- IEnemiesManager, in slot order ---------------------------------------
    void ResetState() override;
    void CountEnemiesOnLevel() override;
    int GetLevelEnemiesCount() const override { return allEnemiesCount; }
    void RegisterEnemy(PatrollingBot* enemyController) override;
    void UnregisterEnemy(PatrollingBot* enemyController, bool isDead) override;
    void RegisterDamageActivator(DamageActivator* damageActivator) override;
    void UnregisterDamageActivator(DamageActivator* damageActivator) override;
    void RegisterHittable(IHittable* hittable) override;
    void UnregisterHittable(IHittable* hittable) override;
    void ScaleHittablesPower(float power) override;
    void DisableEnemies() override {}
    bool IsEnemyVisible(IHittable* ownerHittable, IHittable* targetHittable, float shootDistance) const override;
    Ref<PatrollingBot> GetNearestAliveEnemy(const Vector3& from) const override;
    std::vector<Ref<PatrollingBot>> GetAliveEnemiesInRadius(const Vector3& from, float radius) const override;
    Ref<PatrollingBot> GetNearestAliveEnemy(IHittable* ownerHittable, const Vector3& from, Transform* playerTransform,
                                            float searchArcAngle, float maxDistance) const override;
    Ref<DamageActivator> GetNearestDamageActivator(IHittable* ownerHittable, MagicSchool magicSchool,
                                                   float searchArcAngle, float maxDistance) const override;
    Ref<IHittable> GetNearestHittable(IHittable* ownerHittable, MagicSchool magicSchool, float searchArcAngle,
                                      float maxDistance) const override;
    void DestroySpawnedEnemies() override;
    Ref<IHittable> GetNearestToMuzzleLightingTarget(IHittable* owner, float weaponInfoShootDistance,
                                                    const std::vector<Ref<IHittable>>& hittablesInLightingChain,
                                                    Transform* muzzleTransform) const override;

    // --- Reads -------------------------------------------------------------------
    const std::vector<Ref<PatrollingBot>>& ActiveEnemies() const { return activeEnemies; }
    const std::vector<Ref<DamageActivator>>& DamageActivators() const { return damageActivators; }
    const std::vector<Ref<IHittable>>& Hittables() const { return hittables; }
    // The plain scan the radius query must agree with.
    std::vector<Ref<PatrollingBot>> ScanAliveEnemiesInRadius(const Vector3& from, float radius) const;

    // The arc test: the direction to the candidate, in the reference's axes,
    // lies ahead within searchArcAngle of its forward; above 180 any
    // direction passes (the candidate's own position too).
    static bool InArc(const Vector3& from, const Vector3& to, const Transform& reference, float searchArcAngle);

protected:
    // The "Wall" mask.
    void Awake() override;

private:
    // One ray from `from` to `to` against the wall mask meets nothing.
    bool LineIsClear(const Vector3& from, const Vector3& to) const;
    Ref<IHittable> GetNearestToMuzzleHittable(Transform* muzzleTransform, MagicSchool magicSchool,
                                              const std::vector<Ref<IHittable>>& chain, float shootDistance) const;
    void SetHudCount() const;

    std::vector<Ref<PatrollingBot>> activeEnemies;
    std::vector<Ref<DamageActivator>> damageActivators;
    std::vector<Ref<IHittable>> hittables;
    Ref<IGameController> gameController;
    Ref<IGameUIController> gameUIController;
    Ref<AnalyticsManager> analyticsManager;
    int allEnemiesCount = 0;
    int scanLayerMask = 0;
    mutable std::array<RaycastHit, 2> raycastHits;

    BotsSpatialIndex enemiesIndex;
    std::unordered_set<InstanceId> hittableIds;
    std::unordered_set<InstanceId> countedKills;  // dead bots already counted this life
};

}  // namespace sky
