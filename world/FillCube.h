#pragma once
// A cube of the fill-cube puzzle: a hit target that only its school fills.
// Full, it bursts (its same-school neighbours with it, through the puzzle),
// dissolves for 1 s and goes back to the pool under its object's name; a
// hit of another school calls the puzzle's fail callback. Damage streams
// let it through whatever their mask; it ends a lightning chain.
//
// One return is pending per cube at most: removing a dissolving cube adds
// none, and a hand-out from the pool cancels one still pending. Going back,
// it tells its puzzle, which forgets it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"
#include "hero/IHittable.h"
#include "hero/MagicSchool.h"

namespace sky {

class Animator;
class FillCubePuzzle;
class IEnemiesManager;

class FillCube : public MonoBehaviour, public virtual IHittable, public IPooledObject {
public:
    static void Describe(TypeBuilder<FillCube>& t);

    static constexpr float InitialFillAmount = 0.1f;
    static constexpr float DissolveTime = 1.0f;  // s before the cube goes back to the pool

    MagicSchool neededMagic = MagicSchool::Fire;
    float neededAmount = 1.0f;
    Ref<Transform> fillerTransform;
    std::vector<Ref<Animator>> dissolveAnimators;

    MagicSchool NeededMagicSchool() const { return neededMagic; }
    float CurrentAmount() const { return currAmount; }
    float MaxAmount() const { return maxAmount; }
    bool IsFull() const { return currAmount >= maxAmount; }
    bool IsReturnPending() const { return returnPending; }

    void SetCallbacks(Callback<> fail, Callback<FillCube*> success);
    void SetParentPuzzle(FillCubePuzzle* owner);
    // Dissolve, then back to the pool 1 s later, without calling back.
    void Remove();
    void SetFill(float amount);

    // --- Hit contract --------------------------------------------------------------
    std::vector<Ref<DebuffInfo>> GetDebuffs() const override { return {}; }
    bool HasMagicResist(MagicSchool school) override { return school != neededMagic; }
    void ApplyDebuff(DebuffInfo*) override {}
    void RemoveDebuff(DebuffInfo*, bool) override {}
    bool HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>&) const override { return false; }
    void ClearAllDebuffs() override {}
    bool HasDebuff(MagicSchool, Ref<DebuffInfo>&) const override { return false; }
    void GetDamage(float amount, MagicSchool magicSchool, bool isPeriodical) override;
    void Heal(float) override {}
    bool IsDead() const override { return false; }
    bool IsInStealth() const override { return false; }
    // Dissolves, calls the success callback, back to the pool 1 s later.
    void Die() override;
    Transform* GetTransform() const override { return &transform(); }
    void SetTargeted(bool) override {}
    Transform* GetHitPivot() const override { return &transform(); }
    int GetEntityLevel() const override { return 1; }
    // Until the cube is next enabled.
    void ScalePower(float scale) override;

    std::string GetName() const override { return name(); }
    void SetName(const std::string& value) override { Object::SetName(value); }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void SetDissolving(bool on);
    void ScheduleReturn();
    void ReturnNow();

    Ref<IEnemiesManager> enemiesManager;
    float currAmount = InitialFillAmount;
    float maxAmount = 1.0f;
    Callback<> failCallback;
    Callback<FillCube*> successCallback;
    Ref<FillCubePuzzle> puzzle;
    bool returnPending = false;
};

}  // namespace sky
