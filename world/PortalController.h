#pragma once
// A portal volume: once its guards are dead and the hero is out of combat,
// the hero entering or staying in it wins the level, is teleported to a
// point, loads another level or respawns, in that order of preference. It
// acts once per visit; any way of leaving (walking out, a teleport, a
// respawn, the hero's collider switched off) opens it again.
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Collider;
class IGameController;
class PatrollingBot;
class PlayerController;
class Transform;

class PortalController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PortalController>& t);

    bool loadNextLevel = false;
    std::string targetScene;
    Ref<Transform> targetPoint;
    std::vector<Ref<PatrollingBot>> guardBots;

    virtual void TryTeleportPlayer(PlayerController& pc);
    bool IsTeleporting() const { return isTeleporting; }

protected:
    void Start() override;
    virtual void StartStep();
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    Ref<IGameController> gameController;
    bool isTeleporting = false;

private:
    // The hero touched the volume in the last physics step; a step without
    // a touch while teleporting counts as the hero having left.
    bool heroSeen = false;
    int heroCollidersInside = 0;
};

}  // namespace sky
