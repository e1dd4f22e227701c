/*
 * Moves and scales a trigger volume from its starting pose to a target one and hurts the hero who
 * is outside it. Update turns accumulated game time into one fraction for both scale and position,
 * while the trigger callbacks count the hero's colliders and create or drop the repeating damage
 * step that Update also drives. Start has to run first, since it captures the pose from which the
 * interpolation begins.
 */
#include "world/BattleRoyaleArena.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldFind.h"
#include "engine/math/Mathf.h"
#include "framework/EventSO.h"
#include "world/HeroCollider.h"

namespace sky {

void BattleRoyaleArena::Describe(TypeBuilder<BattleRoyaleArena>& t) {
    t.Base<MonoBehaviour>();
    t.Field("scaleAndPositionUpdate", &BattleRoyaleArena::scaleAndPositionUpdate);
    t.Field("timeToDisappearance", &BattleRoyaleArena::timeToDisappearance).GreaterThan(0.0f);
    t.Field("targetScale", &BattleRoyaleArena::targetScale);
    t.Field("targetTransform", &BattleRoyaleArena::targetTransform).NotEmpty();
    t.Field("damageForPlayer", &BattleRoyaleArena::damageForPlayer).AtLeast(0.0f);
    t.Field("revivePlayerEvent", &BattleRoyaleArena::revivePlayerEvent);
}

void BattleRoyaleArena::Start() {
    startScale = transform().localScale();
    startPos = transform().position();
    if (PlayerController* hero = FindObjectOfType<PlayerController>()) {
        player = Ref<PlayerController>(hero);
        playerTransform = Ref<Transform>(&hero->transform());
    }
    playerInside = true;
    // ResetDeltaTime only zeroes the elapsed time; that is enough to restart the shrink, because
    // Update computes the pose from the start values and not from the current ones.
    if (EventSO* channel = revivePlayerEvent.Get()) channel->Subscribe(this, &BattleRoyaleArena::ResetDeltaTime);
}

void BattleRoyaleArena::OnDestroy() {
    if (EventSO* channel = revivePlayerEvent.Get()) channel->Unsubscribe(this, &BattleRoyaleArena::ResetDeltaTime);
}

void BattleRoyaleArena::Update() {
    if (scaleAndPositionUpdate) {
        deltaTime += Time::deltaTime();
        // With 45 s, an elapsed 9 s gives t = 0.2, so a start scale of 1 shrinking to 0.1 stands
        // at 0.82; past 45 s the clamp holds the zone at its target.
        const float t = Mathf::Clamp01(deltaTime / timeToDisappearance);
        transform().SetLocalScale(Vector3::Lerp(startScale, targetScale, t));
        const Transform* target = targetTransform.Get();
        transform().SetPosition(Vector3::Lerp(startPos, target ? target->position() : startPos, t));
    }
    // Kept outside the branch above, so damage goes on ticking even when the shrink is switched
    // off.
    if (damagePlayerProc) damagePlayerProc->ProceedOnFixedUpdate(Time::deltaTime());
}

void BattleRoyaleArena::OnTriggerEnter(Collider& other) {
    if (!HeroOf(other)) return;
    ++heroCollidersInside;
    damagePlayerProc.reset();
    playerInside = true;
}

void BattleRoyaleArena::OnTriggerExit(Collider& other) {
    PlayerController* hero = HeroOf(other);
    if (!hero) return;
    // The hero's body carries more than one collider: it has left when the
    // last of them has.
    heroCollidersInside = std::max(0, heroCollidersInside - 1);
    if (heroCollidersInside > 0) return;
    player = Ref<PlayerController>(hero);
    playerInside = false;
    // playerInside must already be false here, as DamagePlayer returns early while it is true.
    DamagePlayer();
    damagePlayerProc = std::make_unique<SlowUpdateProc>([this] { DamagePlayer(); }, DamagePlayerInterval);
}

void BattleRoyaleArena::DamagePlayer() {
    if (playerInside) return;
    if (PlayerController* hero = player.Get()) hero->GetDamage(damageForPlayer, MagicSchool::None, false);
}

}  // namespace sky
