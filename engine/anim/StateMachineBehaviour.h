#pragma once
// StateMachineBehaviour: game code attached to an animator state. Each
// animator gets its own instance per state (made when the controller is
// bound), called when the state is entered, on every animator step while it
// plays, and when it is left.
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour : public Object {
public:
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);

    static void Describe(TypeBuilder<StateMachineBehaviour>& t);
};

}  // namespace sky
