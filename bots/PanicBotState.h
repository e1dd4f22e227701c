#pragma once
// A civilian's flight in place of hunting: it runs to random spots 3 to 9 m
// away on each horizontal axis, stands when no path leads there, and after
// PanicDuration seconds without a hit patrols again.
#include "bots/BaseState.h"

namespace sky {

class NavMeshAgent;
class PatrollingBot;

class PanicBotState : public BaseState {
public:
    static constexpr float PanicDuration = 14.0f;  // s since entry or the last hit
    static constexpr float TimeToStay = 5.0f;      // s: runTime from which the bot stands
    static constexpr int MinOffset = 3;            // m, inclusive
    static constexpr int MaxOffset = 9;            // m, inclusive
    static constexpr float ArrivalSqrt = 1.0f;     // squared m

    PanicBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                  Ref<PatrollingBot> patrollingBot);

    void OnStartState() override;
    void BotUpdate() override;
    void GetHit(float, bool) override { panicTime = 0.0f; }
    void Die() override;
    void OnArrowExplode(const Vector3&) override {}

    const Vector3& PanicTarget() const { return panicTarget; }
    float PanicTime() const { return panicTime; }
    bool PathComplete() const { return pathComplete; }

protected:
    // A new target and, when a complete path leads there, the run to it.
    void FindPath();

    Ref<PatrollingBot> patrollingBot;
    Ref<NavMeshAgent> navAgent;
    float panicTime = 0.0f;
    float runTime = 0.0f;
    Vector3 panicTarget;
    bool pathComplete = false;
    Vector3 lastDestination;
    bool destinationAsked = false;
};

}  // namespace sky
