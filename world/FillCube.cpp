/*
 * Collects hits of the right school into a fill amount, shows it as the filler's height and ends
 * in a delayed return to the pool. A full cube goes through Die, which reports success to the
 * puzzle; Remove takes the same way out without a report. Both share returnPending, and OnEnable
 * resets the state for the next use.
 */
#include "world/FillCube.h"

#include <algorithm>

#include "bots/IEnemiesManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "world/FillCubePuzzle.h"

namespace sky {

void FillCube::Describe(TypeBuilder<FillCube>& t) {
    t.Base<MonoBehaviour>();
    t.Field("neededMagic", &FillCube::neededMagic);
    t.Field("neededAmount", &FillCube::neededAmount).Positive();
    t.Field("fillerTransform", &FillCube::fillerTransform);
    t.Field("dissolveAnimators", &FillCube::dissolveAnimators);
    t.Inject("enemiesManager", &FillCube::enemiesManager);
    t.Method("ReturnNow", &FillCube::ReturnNow);
}

void FillCube::OnEnable() {
    if (returnPending) {
        // Handed out again before its return came due: that return is void.
        CancelInvoke(&FillCube::ReturnNow);
        returnPending = false;
    }
    if (SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->RegisterHittable(this);
    // Set before SetFill, which divides by it; this also undoes a ScalePower from the last use.
    maxAmount = neededAmount;
    SetFill(InitialFillAmount);
    SetDissolving(false);
}

void FillCube::Start() {
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->RegisterHittable(this);
    SetFill(InitialFillAmount);
}

void FillCube::OnDestroy() {
    if (IEnemiesManager* manager = enemiesManager.Get()) manager->UnregisterHittable(this);
}

void FillCube::SetCallbacks(Callback<> fail, Callback<FillCube*> success) {
    failCallback = std::move(fail);
    successCallback = std::move(success);
}

void FillCube::SetParentPuzzle(FillCubePuzzle* owner) { puzzle = Ref<FillCubePuzzle>(owner); }

void FillCube::SetFill(float amount) {
    currAmount = amount;
    // Maps empty to height 0.1 and full to 1: amount 1 of 2 gives 0.55. The 1e-6 floor prevents a
    // division by zero.
    if (Transform* filler = fillerTransform.Get())
        filler->SetLocalScale(Vector3(1.0f, amount * 0.9f / std::max(maxAmount, 1e-6f) + 0.1f, 1.0f));
}

void FillCube::ScalePower(float scale) {
    // Scales neededAmount, not the current limit, so repeated calls do not compound.
    if (scale > 0) maxAmount = neededAmount * scale;
}

void FillCube::GetDamage(float amount, MagicSchool magicSchool, bool) {
    if (IsFull()) return;
    if (magicSchool != neededMagic) {
        failCallback();
        return;
    }
    SetFill(std::clamp(currAmount + amount, 0.0f, maxAmount));
    if (!IsFull()) return;
    // Must come before Die: the success callback erases this cube's cell from the puzzle, and
    // BurstNeighbours needs that cell to find the cubes around it.
    if (FillCubePuzzle* owner = puzzle.Get()) owner->BurstNeighbours(this);
    Die();
}

void FillCube::SetDissolving(bool on) {
    for (const Ref<Animator>& a : dissolveAnimators)
        if (Animator* animator = a.Get()) animator->SetEnabled(on);
}

void FillCube::ScheduleReturn() {
    if (returnPending) return;
    returnPending = true;
    Invoke(&FillCube::ReturnNow, DissolveTime);
}

void FillCube::Die() {
    SetDissolving(true);
    successCallback(this);
    ScheduleReturn();
}

void FillCube::Remove() {
    SetDissolving(true);
    ScheduleReturn();
}

void FillCube::ReturnNow() {
    returnPending = false;
    // The puzzle forgets the cube before the pool takes it, so AddCube will accept the same object
    // when it is handed out again.
    if (FillCubePuzzle* owner = puzzle.Get()) owner->OnCubeReturned(this);
    PoolSystem::ReturnToPool(this);
}

}  // namespace sky
