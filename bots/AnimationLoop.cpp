/*
 * Counts entries into an animator state and, on each exit before the last loop, sets one animator
 * parameter that a transition can use to play the state again. The exit that completes the count
 * sets nothing and starts the count over.
 */
#include "bots/AnimationLoop.h"

#include "engine/anim/Animator.h"

namespace sky {

void AnimationLoop::Describe(TypeBuilder<AnimationLoop>& t) {
    t.Base<StateMachineBehaviour>();
    t.Field("loopsCount", &AnimationLoop::loopsCount).AtLeast(1);
    t.Field("transitionName", &AnimationLoop::transitionName).NotEmpty();
    t.Field("animatorControllerParameterType", &AnimationLoop::animatorControllerParameterType);
    t.Field("floatValue", &AnimationLoop::floatValue);
    t.Field("intValue", &AnimationLoop::intValue);
    t.Field("boolValue", &AnimationLoop::boolValue);
}

void AnimationLoop::OnStateEnter(Animator&, const AnimatorStateInfo&, int) { ++currentLoop; }

void AnimationLoop::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    // With loopsCount 3 and a count starting from 0, exits one and two set the parameter and the
    // third resets to 0.
    if (currentLoop >= loopsCount) {
        currentLoop = 0;
        return;
    }
    // Only the value field matching the chosen type is used; a trigger needs none.
    switch (animatorControllerParameterType) {
        case AnimatorControllerParameterType::Float: animator.SetFloat(transitionName, floatValue); break;
        case AnimatorControllerParameterType::Int: animator.SetInteger(transitionName, intValue); break;
        case AnimatorControllerParameterType::Bool: animator.SetBool(transitionName, boolValue); break;
        case AnimatorControllerParameterType::Trigger: animator.SetTrigger(transitionName); break;
    }
}

}  // namespace sky
