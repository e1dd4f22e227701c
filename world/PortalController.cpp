/*
 * Sends the hero onward from a trigger volume, with one action per visit. Enter and stay callbacks
 * both mark the hero as seen and try the teleport, so a portal refused during combat or by a
 * living guard is tried again while the hero stays. FixedUpdate and the exit callback clear the
 * latch that ends a visit.
 */
#include "world/PortalController.h"

#include <algorithm>

#include "bots/PatrollingBot.h"
#include "engine/core/WorldFind.h"
#include "flow/GameController.h"
#include "framework/SystemsManager.h"
#include "world/HeroCollider.h"

namespace sky {

void PortalController::Describe(TypeBuilder<PortalController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("loadNextLevel", &PortalController::loadNextLevel);
    t.Field("targetScene", &PortalController::targetScene);
    t.Field("targetPoint", &PortalController::targetPoint);
    t.Field("guardBots", &PortalController::guardBots);
    t.Inject("gameController", &PortalController::gameController);
}

void PortalController::Start() { StartStep(); }

void PortalController::StartStep() { SystemsManager::InjectSystemsTo(this); }

void PortalController::FixedUpdate() {
    // No callback has marked the hero since the previous run, so the visit is over even if no exit
    // arrived. The count is zeroed as well, or a missed exit would keep it above 0 for good.
    if (!heroSeen) {
        isTeleporting = false;
        heroCollidersInside = 0;
    }
    heroSeen = false;
}

void PortalController::OnTriggerEnter(Collider& other) {
    if (PlayerController* hero = HeroOf(other)) {
        ++heroCollidersInside;
        heroSeen = true;
        TryTeleportPlayer(*hero);
    }
}

void PortalController::OnTriggerStay(Collider& other) {
    if (PlayerController* hero = HeroOf(other)) {
        heroSeen = true;
        TryTeleportPlayer(*hero);
    }
}

void PortalController::OnTriggerExit(Collider& other) {
    if (!HeroOf(other)) return;
    // The hero's body carries more than one collider: it has left when the
    // last of them has.
    heroCollidersInside = std::max(0, heroCollidersInside - 1);
    if (heroCollidersInside > 0) return;
    isTeleporting = false;
    heroSeen = false;
}

void PortalController::TryTeleportPlayer(PlayerController& pc) {
    if (pc.IsInCombat() || isTeleporting) return;
    // A guard reference that no longer resolves counts as dead, and an empty list leaves the
    // portal unguarded.
    for (const Ref<PatrollingBot>& guard : guardBots)
        if (const PatrollingBot* bot = guard.Get(); bot && !bot->IsDead()) return;
    // Latched before the action, since the stay callback would otherwise start it again while the
    // hero is still inside.
    isTeleporting = true;
    if (!gameController) gameController = Ref<IGameController>(FindObjectOfType<GameController>(true));
    IGameController* game = gameController.Get();
    if (loadNextLevel) {
        if (game) game->Win();
    } else if (const Transform* point = targetPoint.Get()) {
        pc.TeleportTo(point->position());
    } else if (!targetScene.empty()) {
        if (game) game->LoadLevel(targetScene, false);
    } else {
        pc.Respawn(false);
    }
}

}  // namespace sky
