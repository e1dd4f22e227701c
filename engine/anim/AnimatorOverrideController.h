#pragma once
// AnimatorOverrideController: plays the state machine of a base controller
// with some clips swapped, matched by the original clip's name (a clip asset
// is named after its file, without ".json").
#include <deque>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Ref.h"

namespace sky {

// One swap: the base controller's clip named `original` plays as `clip`.
struct AnimationClipOverride {
    std::string original;
    Ref<AnimationClip> clip;

    static constexpr const char* kKeyField = "original";
    const std::string& RecordKey() const { return original; }
    static void Describe(TypeBuilder<AnimationClipOverride>& t);
};

template <>
struct FieldCodec<AnimationClipOverride> : detail::RecordCodec<AnimationClipOverride> {};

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
    Ref<AnimatorController> base_;
    std::deque<AnimationClipOverride> overrides_;
};

}  // namespace sky
