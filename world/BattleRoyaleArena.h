#pragma once
// A safe zone that shrinks towards a point over timeToDisappearance seconds
// of game time. The hero leaving it takes damageForPlayer at once and again
// at the tick's first step (so twice on leaving), then every 2 s while
// outside; entering stops the damage. The hero's revival restarts the
// shrink from the zone's start size and position.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "framework/SlowUpdateProc.h"

namespace sky {

class Collider;
class EventSO;
class PlayerController;
class Transform;

class BattleRoyaleArena : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<BattleRoyaleArena>& t);

    static constexpr float DamagePlayerInterval = 2.0f;

    bool scaleAndPositionUpdate = true;
    float timeToDisappearance = 45.0f;
    Vector3 targetScale = Vector3(0.1f, 0.1f, 0.1f);
    Ref<Transform> targetTransform;
    float damageForPlayer = 5.0f;
    Ref<EventSO> revivePlayerEvent;

    void ResetDeltaTime() { deltaTime = 0.0f; }
    bool PlayerInside() const { return playerInside; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void DamagePlayer();

    Vector3 startScale;
    Vector3 startPos;
    float deltaTime = 0.0f;
    std::unique_ptr<SlowUpdateProc> damagePlayerProc;
    Ref<PlayerController> player;
    Ref<Transform> playerTransform;
    bool playerInside = false;
    int heroCollidersInside = 0;
};

}  // namespace sky
