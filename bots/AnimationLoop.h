#pragma once
// A state behaviour that replays its animator state loopsCount times in a
// row: on each exit before the last it sets a parameter that the graph leads
// back into the state on; the last exit resets the count.
#include <string>

#include "engine/anim/AnimatorControllerParameter.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AnimationLoop : public StateMachineBehaviour {
public:
    static void Describe(TypeBuilder<AnimationLoop>& t);

    int loopsCount = 1;  // at least 1
    std::string transitionName;  // the parameter to set
    AnimatorControllerParameterType animatorControllerParameterType = AnimatorControllerParameterType::Trigger;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;

    int CurrentLoop() const { return currentLoop; }

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    int currentLoop = 0;
};

}  // namespace sky
