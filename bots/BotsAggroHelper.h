#pragma once
// Sends its bot hunting when the hero comes within distanceAggroRange,
// tested once every TickDistanceControl seconds.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/SlowUpdateProc.h"

namespace sky {

class PatrollingBot;
class Transform;

class BotsAggroHelper : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<BotsAggroHelper>& t);

    static constexpr float TickDistanceControl = 2.0f;  // s

    float distanceAggroRange = 10.0f;  // m

protected:
    // Its own transform and bot, the active hero; without a hero it does nothing, ever.
    void Start() override;
    void Update() override;
    void PlayerDistanceControl();

    Ref<Transform> playerTransform;
    Ref<Transform> transformThis;
    std::unique_ptr<SlowUpdateProc> playerDistanceControl;
    Ref<PatrollingBot> bot;
};

}  // namespace sky
