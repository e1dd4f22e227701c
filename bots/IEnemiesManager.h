#pragma once
// The enemies service: registries of the level's bots, magic switches and
// every other hittable, the HUD enemy count, the stored kill count, power
// scaling and the targeting queries. Operations in slot order. Searches
// return an empty Ref (or an empty list) when nothing qualifies.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/IBean.h"
#include "hero/MagicSchool.h"

namespace sky {

class DamageActivator;
class IHittable;
class PatrollingBot;
class Transform;

class IEnemiesManager : public virtual IBean {
public:
    // Every registered active bot back to the pool; the bot list emptied.
    virtual void ResetState() = 0;
    // Counts every bot of the loaded scenes, inactive ones included, and shows the count.
    virtual void CountEnemiesOnLevel() = 0;
    virtual int GetLevelEnemiesCount() const = 0;
    virtual void RegisterEnemy(PatrollingBot* enemyController) = 0;
    // isDead: the bot was disabled with health 0 or below (counted as a kill).
    virtual void UnregisterEnemy(PatrollingBot* enemyController, bool isDead) = 0;
    virtual void RegisterDamageActivator(DamageActivator* damageActivator) = 0;
    virtual void UnregisterDamageActivator(DamageActivator* damageActivator) = 0;
    virtual void RegisterHittable(IHittable* hittable) = 0;
    virtual void UnregisterHittable(IHittable* hittable) = 0;
    // ScalePower on every registered hittable, in list order.
    virtual void ScaleHittablesPower(float power) = 0;
    virtual void DisableEnemies() = 0;
    virtual bool IsEnemyVisible(IHittable* ownerHittable, IHittable* targetHittable, float shootDistance) const = 0;
    virtual Ref<PatrollingBot> GetNearestAliveEnemy(const Vector3& from) const = 0;
    // Alive bots strictly closer than radius, in registration order.
    virtual std::vector<Ref<PatrollingBot>> GetAliveEnemiesInRadius(const Vector3& from, float radius) const = 0;
    // The homing target inside an arc around playerTransform's forward.
    virtual Ref<PatrollingBot> GetNearestAliveEnemy(IHittable* ownerHittable, const Vector3& from,
                                                    Transform* playerTransform, float searchArcAngle,
                                                    float maxDistance) const = 0;
    virtual Ref<DamageActivator> GetNearestDamageActivator(IHittable* ownerHittable, MagicSchool magicSchool,
                                                           float searchArcAngle, float maxDistance) const = 0;
    virtual Ref<IHittable> GetNearestHittable(IHittable* ownerHittable, MagicSchool magicSchool,
                                              float searchArcAngle, float maxDistance) const = 0;
    // Every registered bot, last first, removes itself from the scene.
    virtual void DestroySpawnedEnemies() = 0;
    // The next link of a lightning chain: the candidate best aligned with the muzzle.
    virtual Ref<IHittable> GetNearestToMuzzleLightingTarget(IHittable* owner, float weaponInfoShootDistance,
                                                            const std::vector<Ref<IHittable>>& hittablesInLightingChain,
                                                            Transform* muzzleTransform) const = 0;
};

}  // namespace sky
