#pragma once
// The base component of every breakable object of a level (barrels, wooden
// blocks, structure parts, cars, street furniture): health behind a level
// gate against the hero's magic level, immunities, damage numbers and
// refusal texts (once a second, never for periodic hits), a red flash on
// refusals, regeneration after a pause, a debuff table with visuals and
// damage over time, the aim highlight, and the break (ActivateProps): sound,
// the destroyed-environment report, Destruct, then the bots, structure parts
// and cars around it handed to the subclass. The die step (loot, death
// effect) is run only by subclasses. Pooled under its object's name; the
// respawner re-places it with ResetProps.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/OptionalCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "framework/IPooledObject.h"
#include "framework/SoundType.h"
#include "hero/DebuffTable.h"
#include "hero/DebuffVisual.h"
#include "hero/IHittable.h"

namespace sky {

class Collider;
class DropInfo;
class ExplodableProps;
class IDropManager;
class IEnemiesManager;
class IGameController;
class IGameUIController;
class IQuestsManager;
class ISoundManager;
class Image;
class MeshRenderer;
class PatrollingBot;
class Projectile;
class PropsRespawner;
struct PresetDestructibleProps;
class VehicleProps;

class BaseDestructibleProps : public MonoBehaviour, public virtual IHittable, public IPooledObject {
public:
    static void Describe(TypeBuilder<BaseDestructibleProps>& t);

    static constexpr float CombatTextIntervalMin = 1.0f;  // s between two refusal texts
    static constexpr int NearbyBufferSize = 64;           // colliders one nearby query considers

    // --- Authored -----------------------------------------------------------------
    // Reported to the quests and matched by their tasks; unset: the object's name.
    std::optional<std::string> propsType;
    Ref<DropInfo> dropInfo;  // rolled by the die step
    std::vector<Ref<MeshRenderer>> highlightMeshes;  // empty: every renderer, when a highlight is set
    std::shared_ptr<Material> defaultMaterial;
    std::shared_ptr<Material> highlightMaterial;
    Color errorColor{1.0f, 0.0f, 0.0f, 1.0f};
    int entityLevel = 1;  // the hero's level needed in the school of a hit or debuff
    float maxHealth = 1.0f;
    float healthRegen = 0.0f;      // per second
    float regenStartDelay = 0.5f;  // s without non-periodic damage before regeneration
    Ref<Image> hpBar;              // filled; its parent object is the bar's container
    LayerMask enemyLayerMask;      // layers of the nearby query
    LayerMask explodablesLayerMask;  // authored, not read
    float enemyCheckRadius = 1.0f;   // m, of the nearby query
    SoundType hitSoundType = SoundType::None;  // played at the break
    Ref<GameObject> deathEffect;               // detached and shown by the die step
    std::vector<DebuffVisual> debuffVisuals;
    std::vector<MagicSchool> debuffResists;  // debuffs of these schools are ignored
    std::vector<MagicSchool> magicResists;   // damage of these schools is ignored
    bool isVisible = true;  // false: hidden until the stealth reveal

    // --- State and services ------------------------------------------------------
    float Health() const { return currentHealth; }
    float MaxHealth() const { return health; }  // the scaled maximum
    bool IsActivated() const { return activated; }
    bool IsInitialized() const { return initialized; }
    float TimeAfterDamage() const { return timeAfterDamage; }
    const DebuffTable& Debuffs() const { return debuffs; }
    // The respawner's place record of the prop, or null.
    const PresetDestructibleProps* GetPresetDestructibleProps() const { return presetDestructibleProps.get(); }
    PropsRespawner* GetPropsRespawner() const { return propsRespawner.Get(); }
    Projectile* GetProjectileActivator() const { return projectileActivator.Get(); }
    const std::vector<Ref<PatrollingBot>>& BotsNearBy() const { return botsNearBy; }

    // --- Own operations (virtual in slot order, with the hit contract's) -----------
    // propsType, else the object's name.
    virtual std::string GetEntityName() const;
    // isVisible true: the flag reads true whatever is asked. False: the flag
    // is stored and the object switched on or off with it.
    virtual void SetVisibleForPlayer(bool visible);
    virtual bool IsVisibleForPlayer() const { return isVisibleForPlayer; }
    // Re-placement by the respawner after the pool handed the prop out: at the
    // record's spot, full health, not broken, no debuffs, nearby lists empty.
    virtual void ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset);
    // The break; no guard of its own (the intake stops at `activated`).
    virtual void ActivateProps();
    // Keeps the projectile, then takes the amount as school None, not periodic.
    virtual void GetDamage(float amount, Projectile* projectile);
    // Break hooks: empty here.
    virtual void TryHitBot(const std::vector<Ref<PatrollingBot>>& bots);
    virtual void TryHitExplodables(const std::vector<Ref<ExplodableProps>>& explodables);
    virtual void TryHitVehicles(const std::vector<Ref<VehicleProps>>& vehicles);
    virtual void Destruct();

    // The shared initialisation (the start step, or the first hit or debuff).
    void InitState();
    // The refusal flash: two colour tweens of 0.5 s on each mesh's own material.
    void DoErrorColorAnim();

    // --- Hit contract ---------------------------------------------------------------
    std::vector<Ref<DebuffInfo>> GetDebuffs() const override { return debuffs.Keys(); }
    bool HasMagicResist(MagicSchool magicSchool) override;
    void ApplyDebuff(DebuffInfo* debuff) override;
    void RemoveDebuff(DebuffInfo* debuff, bool removeFromList) override;
    bool HasConflictingDebuffs(MagicSchool school, std::vector<Ref<DebuffInfo>>& debuffInfos) const override;
    void ClearAllDebuffs() override;
    bool HasDebuff(MagicSchool school, Ref<DebuffInfo>& debuffInfo) const override;
    void GetDamage(float damage, MagicSchool magicSchool, bool isPeriodical) override;
    // Heals up to one heal past the maximum (no clamp).
    void Heal(float amount) override;
    bool IsDead() const override { return currentHealth <= 0; }
    bool IsInStealth() const override { return false; }
    // Debuffs cleared, the destroyed-environment report, the loot 2 m above
    // the prop, the death effect.
    void Die() override;
    Transform* GetTransform() const override { return &transform(); }
    void SetTargeted(bool value) override;
    Transform* GetHitPivot() const override { return &transform(); }
    int GetEntityLevel() const override { return entityLevel; }
    // The maximum becomes maxHealth x scale; current keeps its ratio (a prop
    // at maximum 0 takes the new maximum).
    void ScalePower(float scale) override;

    std::string GetName() const override { return name(); }
    void SetName(const std::string& value) override { Object::SetName(value); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The nearby query of one component type: a fresh overlap into the
    // buffer; each component found once, appended to `list`.
    template <class T>
    const std::vector<Ref<T>>& GatherNearby(std::vector<Ref<T>>& list);
    // "{0} Lvl {1} required": the school upper-cased, then the level.
    static std::string LevelRequiredText(MagicSchool school, int level);
    // Red status text at the text pivot.
    void ShowRefusal(const std::string& text, const Vector3& at, bool flash);
    bool RefusalTextDue(bool isPeriodical) const { return combatTextDelay <= 0 && !isPeriodical; }
    int HeroLevel(MagicSchool school) const;
    void RefreshHealthBar();
    void SetHealthBarShown(bool shown);
    void RemoveVisual(const DebuffInfo& debuff);
    void ProcessDebuffs(float dt);
    // The live time of a broken street prop: while `timer` > 0 it runs down;
    // at 0 the prop clears its debuffs, tells its respawner and goes back to
    // the pool.
    void RunDownLiveTime(float& timer);

    Ref<ISoundManager> soundManager;
    Ref<IDropManager> dropManager;
    Ref<IEnemiesManager> enemiesManager;
    Ref<IGameUIController> gameUIController;
    Ref<IGameController> gameController;
    Ref<IQuestsManager> questsManager;

    std::array<Ref<Collider>, NearbyBufferSize> resultColliders;
    std::vector<Ref<PatrollingBot>> botsNearBy;
    std::vector<Ref<ExplodableProps>> explodablesNearBy;
    std::vector<Ref<VehicleProps>> vehiclesNearBy;
    bool activated = false;
    Ref<Projectile> projectileActivator;
    Ref<PropsRespawner> propsRespawner;
    float health = 1.0f;         // maxHealth x power scale
    float currentHealth = 1.0f;
    float timeAfterDamage = 0.0f;  // s since the last non-periodic damage
    std::vector<Ref<MeshRenderer>> meshes;
    bool meshMaterialChanged = false;  // a debuff's body material is on
    DebuffTable debuffs;
    std::shared_ptr<const PresetDestructibleProps> presetDestructibleProps;
    float combatTextDelay = 0.0f;  // s until the next refusal text
    bool isVisibleForPlayer = false;
    Ref<Transform> combatTextPivot;
    float periodicalDamageCollector = 0.0f;
    Color defaultColor;
    bool initialized = false;
};

}  // namespace sky
