/*
 * Hands out loot for a limited number of kicks. Start fills the counter from the authored maximum,
 * and Kick spends one, asks the drop service for the loot and restarts the shake.
 */
#include "flow/KickLootGenerator.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "flow/DropInfo.h"
#include "flow/IDropManager.h"
#include "framework/SystemsManager.h"

namespace sky {

void KickLootGenerator::Describe(TypeBuilder<KickLootGenerator>& t) {
    t.Base<MonoBehaviour>();
    t.Field("dropInfo", &KickLootGenerator::dropInfo);
    t.Field("maxKicksCount", &KickLootGenerator::maxKicksCount).AtLeast(1);
    t.Inject("dropManager", &KickLootGenerator::dropManager);
    t.Method("Kick", &KickLootGenerator::Kick);
}

void KickLootGenerator::Start() {
    SystemsManager::InjectSystemsTo(this);
    kicksCountLeft = maxKicksCount;
}

void KickLootGenerator::Kick() {
    // Also refuses kicks that come before Start, as the counter is still 0 then.
    if (kicksCountLeft <= 0) return;
    // Spent before the drop, so a kick counts even when there is no drop service.
    kicksCountLeft -= 1;
    if (dropManager) dropManager->SpawnLootOnPoint(dropInfo.Get(), transform().position(), 0);
    // A shake still running ends at its start scale first, so kicks in a row never leave it resized.
    Tweens::Kill(transform(), true);
    Tweens::DOShakeScale(transform(), BounceAnimLength, BounceAnimScale, BounceAnimMovesCount, BounceAnimRandomness,
                         true, ShakeRandomnessMode::Full);
}

}  // namespace sky
