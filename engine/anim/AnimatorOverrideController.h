#pragma once
// AnimatorOverrideController: plays the state machine of a base controller
// with some clips swapped, matched by the original clip's name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Ref.h"

namespace sky {

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(AnimatorController* base) : base_(base) {}

    AnimatorController* runtimeAnimatorController() const { return base_.Get(); }
    void SetRuntimeAnimatorController(AnimatorController* base) { base_.Reset(base); }

    // Replaces the clip named originalClipName; null removes the override.
    void SetOverride(std::string_view originalClipName, AnimationClip* clip);
    AnimationClip* GetOverride(std::string_view originalClipName) const;
    int overridesCount() const { return static_cast<int>(overrides_.size()); }

    const AnimatorController* stateMachine() const override { return base_.Get(); }
    AnimationClip* ClipFor(const AnimatorState& state) const override;

    static void Describe(TypeBuilder<AnimatorOverrideController>& t);

private:
    struct Override {
        std::string original;
        Ref<AnimationClip> clip;
    };
    Ref<AnimatorController> base_;
    std::vector<Override> overrides_;
};

}  // namespace sky
