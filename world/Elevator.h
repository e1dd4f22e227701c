#pragma once
// A lift: its animator runs while the hero's body has stood in the relayed
// volume since the lift was last enabled. Only the hero's body counts (not
// its telekinesis volume or its weapon colliders); leaving keeps the lift
// running until it is enabled again.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/ITriggerListener.h"

namespace sky {

class Animator;

class Elevator : public MonoBehaviour, public ITriggerListener {
public:
    static void Describe(TypeBuilder<Elevator>& t);

    Ref<Animator> animator;

    void OnEnter(Collider&) override {}
    void OnExit(Collider& other) override;
    void OnStay(Collider& other) override;
    bool IsPlayerInside() const { return isPlayerInside; }

protected:
    void OnEnable() override;
    void Update() override;
    void TestHeroBody(const Collider& other);

    bool isPlayerInside = false;
};

}  // namespace sky
