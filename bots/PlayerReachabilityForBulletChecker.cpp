/*
 * Aims one ray from the first point through the second and keeps its answer for later callers.
 * Within the delay the old answer is returned even if the points have changed.
 */
#include "bots/PlayerReachabilityForBulletChecker.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace sky {

PlayerReachabilityForBulletChecker::PlayerReachabilityForBulletChecker()
    : playerLayer(LayerMask::NameToLayer("Player")), visibleLayers(LayerMask::GetMask("Floor", "Player")) {}

bool PlayerReachabilityForBulletChecker::IsPlayerVisible(const Vector3& from, const Vector3& to) {
    const float now = Time::time();
    // The start value -1 makes a first call at time 0 cast at once, since 0 - (-1) = 1 exceeds
    // 0.5.
    if (now - lastTimeChecked < CheckDelayPeriod) return playerVisible;
    lastTimeChecked = now;
    RaycastHit hit;
    const Vector3 direction = (to - from).normalized();
    playerVisible = Physics::Raycast(from, direction, hit, MaxRaycastDistance, visibleLayers) && hit.collider() &&
                    hit.collider()->gameObject().layer() == playerLayer;
    return playerVisible;
}

}  // namespace sky
