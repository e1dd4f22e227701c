#pragma once
// Switches the level's listed bots on and off by their distance to the hero,
// once every IntervalRefresnActivityNpc seconds of game time, from the
// physics step (the first step checks at once). Squared distances: a bot
// strictly inside distanceNpcActivation is switched on, one strictly
// outside off, one exactly at it keeps its state. A level component: it is
// not collected by the services registry, and without a hero it does
// nothing.
#include <memory>
#include <vector>

#include "bots/IBotsActiveController.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/SlowUpdateProc.h"

namespace sky {

class PlayerController;
class Transform;

class BotsActiveController : public MonoBehaviour, public virtual IBotsActiveController {
public:
    static void Describe(TypeBuilder<BotsActiveController>& t);

    static constexpr float IntervalRefresnActivityNpc = 2.0f;

    std::vector<Ref<Transform>> allNpc;  // the level's bots (authored)
    float distanceNpcActivation = 50.0f;  // m

    bool RemoveDestroyedNpc(Transform* npc) override;

    // One activity check now (the tick calls it).
    void CheckActivity();
    PlayerController* Player() const { return player.Get(); }

protected:
    void Start() override;
    void FixedUpdate() override;

    Ref<PlayerController> player;
    std::unique_ptr<SlowUpdateProc> activityUpdateProc;
};

}  // namespace sky
