#pragma once
// A magic switch: charged by hits of one school at the hero's level of it,
// it refuses the wrong school or level with a status text (once a second,
// never for periodic hits), and charged full it switches the level: objects
// shown and hidden, scripts and animators on, bodies released with an
// impulse, a timeline played, a cumulative trigger counted up, materials
// changed, the solved puzzle reported and "environment_activation" sent.
// With a decay rate it discharges after activation (through Heal) and at 0
// undoes part of its effect. A hittable of the enemies manager (nearest-
// switch searches find it until it activates) and a level entity.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "hero/IHittable.h"
#include "world/IEntity.h"

namespace sky {

class AnalyticsManager;
class Animator;
class BarsController;
class Behaviour;
class BotCanvas;
class CumulativeTrigger;
class GameObject;
class IEnemiesManager;
class IGameController;
class IGameUIController;
class ILevelEntitiesManager;
class IQuestsManager;
class MeshRenderer;
class PlayableDirector;
class Rigidbody;

class DamageActivator : public MonoBehaviour, public virtual IHittable, public IEntity {
public:
    static void Describe(TypeBuilder<DamageActivator>& t);

    static constexpr float CombatTextIntervalMin = 1.0f;

    int entityLevel = 1;  // the hero's level needed in the school
    MagicSchool neededMagic = MagicSchool::None;  // the only school that charges it
    Ref<CumulativeTrigger> cumulativeTrigger;
    std::vector<Ref<Behaviour>> scriptsToActivate;
    std::vector<Ref<GameObject>> objectsToActivate;
    std::vector<Ref<GameObject>> objectsToDeactivate;
    std::vector<Ref<Rigidbody>> bodiesToActivate;
    std::vector<Ref<Animator>> animatorsToActivate;
    std::vector<Ref<MeshRenderer>> renderersToChange;
    std::shared_ptr<Material> newRenderersMaterial;
    Vector3 rbImpulse = Vector3::zero();  // given to each released body
    Ref<PlayableDirector> directorToPlay;
    std::string title = "Damage Activator";  // entity, puzzle and analytics name
    Ref<BotCanvas> activatorCanvas;          // charge bar and level label
    Ref<BarsController> barsController;
    float regenRate = 0.0f;  // charge lost per second once activated; 0: stays activated
    Ref<GameObject> activationIndicator;
    float durability = 0.0f;  // charge needed before difficulty scaling
    bool scalePower = true;

    MagicSchool NeededMagicSchool() const { return neededMagic; }
    float CurrentDurability() const { return currDurability; }
    float ScaledDurability() const { return scaledDurability; }
    bool WasActivated() const { return wasActivated; }

    // --- Virtual in slot order ------------------------------------------------------
    virtual void UnregisterFromEnemiesManager();
    // Charging: nothing once full; the needed school at the needed level adds
    // the damage and activates at full; else a refusal text.
    void GetDamage(float damage, MagicSchool magicSchool, bool isPeriodical) override;
    void SetTargeted(bool value) override;

    // Back to empty: effects undone (released bodies, materials, counts and
    // reports stay), registered with the enemies manager again.
    void ResetState();

    // --- Hit contract ---------------------------------------------------------------
    std::vector<Ref<DebuffInfo>> GetDebuffs() const override { return {}; }
    bool HasMagicResist(MagicSchool magicSchool) override { return magicSchool != neededMagic; }
    void ApplyDebuff(DebuffInfo*) override {}
    void RemoveDebuff(DebuffInfo*, bool) override {}
    bool HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>& debuffInfos) const override;
    void ClearAllDebuffs() override {}
    bool HasDebuff(MagicSchool, Ref<DebuffInfo>& debuffInfo) const override;
    // Lowers the charge, clamped to 0..full; the bar shows it.
    void Heal(float amount) override;
    bool IsDead() const override { return false; }
    bool IsInStealth() const override { return false; }
    // The activation.
    void Die() override;
    Transform* GetTransform() const override { return &transform(); }
    Transform* GetHitPivot() const override { return &transform(); }
    int GetEntityLevel() const override { return entityLevel; }
    // Full charge = durability x scale x difficulty; the charge keeps its fraction.
    void ScalePower(float scale) override;

    // --- Level entity -----------------------------------------------------------------
    void SetVisibleForPlayer(bool) override {}
    bool IsVisibleForPlayer() const override { return true; }
    Transform* GetPointerAnchor() const override;
    std::string GetEntityName() const override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowCharge();
    void ShowRefusal(const std::string& text, bool isPeriodical);
    void Unregister();

    Ref<IEnemiesManager> enemiesManager;
    Ref<IQuestsManager> questsManager;
    Ref<AnalyticsManager> analyticsManager;
    Ref<IGameUIController> gameUIController;
    Ref<IGameController> gameController;
    Ref<ILevelEntitiesManager> levelEntitiesManager;

    float currDurability = 0.0f;
    float combatTextDelay = 0.0f;
    float scaledDurability = 0.0f;
    bool wasActivated = false;
};

}  // namespace sky
