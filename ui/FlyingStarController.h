#pragma once
// Stars flying from a finished quest task's row to the stars label during
// play: each spins first, then flies at StarSpeed canvas units per second of
// game time and is destroyed on arrival. None is made while the game is
// paused or from a row that is not shown.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "ui/FlyingStar.h"

namespace sky {

class IPauseManager;
class ParticleSystem;
class RectTransform;
class Transform;

class FlyingStarController : public MonoBehaviour {
public:
    static constexpr float StarSpeed = 1269.0f;
    // A star closer than this (squared, canvas units) to its destination has arrived.
    static constexpr float ArrivalSqrDistance = 0.1f;

    static void Describe(TypeBuilder<FlyingStarController>& t);

    PrefabTemplate<FlyingStar> flyingStarPrefab;
    Ref<RectTransform> finalDestination;
    Ref<RectTransform> mainCanvas;
    Ref<ParticleSystem> effect;  // may be absent

    void SpawnFlyingStar(Transform* start);

    const std::vector<Ref<FlyingStar>>& stars() const { return flyingStars; }

protected:
    void Start() override;
    void Update() override;

private:
    Ref<IPauseManager> pauseManager;
    std::vector<Ref<FlyingStar>> flyingStars;
};

}  // namespace sky
