#pragma once
// The trigger on a ragdoll's hips: touching something tagged "Floor" ends a
// telekinetic forced move, while the bot is neither dragged nor pushed, is
// alive and is not counting down to a get-up (a knock-down ends there).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class PatrollingBot;

class HipsTrigger : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<HipsTrigger>& t) { t.Base<MonoBehaviour>(); }

    static constexpr const char* FloorTag = "Floor";

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

protected:
    // The bot among the trigger's parents.
    void Awake() override;

    Ref<PatrollingBot> parentBot;

private:
    void Touch(const Collider& other);
};

}  // namespace sky
