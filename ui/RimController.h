#pragma once
// The distance animator of a screen-edge pointer: every half second of game
// time it sets the animator's "PlayerIdleState" bool to whether the hero's
// distance to the target moved less than 0.2 m since the last tick.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Animator;

class RimController : public MonoBehaviour {
public:
    static constexpr const char* PlayerIdleState = "PlayerIdleState";
    static constexpr float TickTimePeriod = 0.5f;
    static constexpr float DistanceThreshold = 0.2f;

    static void Describe(TypeBuilder<RimController>& t);

    Ref<Animator> ac;

    // The hero's distance to the target now (metres); the pointer writes it each frame.
    void SetNewDistance(float distance) { currentDistance = distance; }
    bool MoveState() const { return moveState; }

protected:
    void Update() override;

private:
    float previousDistance = 0.0f;
    float currentDistance = 0.0f;
    float tickTime = TickTimePeriod;
    bool moveState = false;
};

}  // namespace sky
