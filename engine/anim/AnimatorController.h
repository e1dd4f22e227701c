#pragma once
// AnimatorController: the data-driven state machine asset (parameters and
// layers of states). Animators bind to it when it is assigned or enabled;
// call Animator::Rebind after changing a controller that is in use.
// References returned by AddParameter and AddLayer stay valid while more are added.
#include <deque>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorControllerLayer.h"
#include "engine/anim/AnimatorControllerParameter.h"
#include "engine/anim/RuntimeAnimatorController.h"

namespace sky {

class AnimatorController : public RuntimeAnimatorController {
public:
    const AnimatorController* stateMachine() const override { return this; }

    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    const std::deque<AnimatorControllerParameter>& parameters() const { return parameters_; }

    AnimatorControllerLayer& AddLayer(std::string name);
    const std::deque<AnimatorControllerLayer>& layers() const { return layers_; }
    AnimatorControllerLayer& layer(int index) { return layers_.at(static_cast<std::size_t>(index)); }
    int layerCount() const { return static_cast<int>(layers_.size()); }

    static void Describe(TypeBuilder<AnimatorController>& t);

private:
    std::deque<AnimatorControllerParameter> parameters_;
    std::deque<AnimatorControllerLayer> layers_;
};

}  // namespace sky
