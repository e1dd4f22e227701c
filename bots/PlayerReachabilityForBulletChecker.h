#pragma once
// A bot's cached line-of-fire test to the hero: one ray at most every
// CheckDelayPeriod seconds of game time, against the layers "Floor" and
// "Player" only; the hero is reachable when the first hit is on "Player".
#include "engine/math/Vector3.h"

namespace sky {

class PlayerReachabilityForBulletChecker {
public:
    static constexpr float CheckDelayPeriod = 0.5f;
    static constexpr float MaxRaycastDistance = 20.0f;

    PlayerReachabilityForBulletChecker();

    bool IsPlayerVisible(const Vector3& from, const Vector3& to);

private:
    bool playerVisible = false;
    float lastTimeChecked = -1.0f;
    int playerLayer = -1;
    int visibleLayers = 0;
};

}  // namespace sky
