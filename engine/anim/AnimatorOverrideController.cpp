/*
 * Keeps a list of clip swaps keyed by the original clip's name and answers which clip a state
 * should play. ClipFor() takes the state's own clip, looks its name up through GetOverride() and
 * falls back to the original when nothing matches.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"

namespace sky {

void AnimatorOverrideController::SetOverride(std::string_view originalClipName, AnimationClip* clip) {
    auto it = std::find_if(overrides_.begin(), overrides_.end(),
                           [&](const AnimationClipOverride& o) { return o.original == originalClipName; });
    if (!clip) {
        if (it != overrides_.end()) overrides_.erase(it);
        return;
    }
    // Reuses the entry already there, so setting a name twice does not add a second one.
    if (it != overrides_.end()) it->clip.Reset(clip);
    else overrides_.push_back(AnimationClipOverride{std::string(originalClipName), Ref<AnimationClip>(clip)});
}

AnimationClip* AnimatorOverrideController::GetOverride(std::string_view originalClipName) const {
    for (const auto& o : overrides_)
        if (o.original == originalClipName) return o.clip.Get();
    return nullptr;
}

AnimationClip* AnimatorOverrideController::ClipFor(const AnimatorState& state) const {
    AnimationClip* original = state.motion.Get();
    if (!original) return nullptr;
    // Looked up once, not chained: with A replaced by B and B by C, a state holding A plays B.
    if (AnimationClip* swapped = GetOverride(original->name())) return swapped;
    return original;
}

void AnimationClipOverride::Describe(TypeBuilder<AnimationClipOverride>& t) {
    t.Field("original", &AnimationClipOverride::original)
        .Check([](const std::string& name) { return !name.empty(); }, "expected the name of the clip to replace");
    t.Field("clip", &AnimationClipOverride::clip);
    // Checked on the whole record because the message quotes `original`.
    t.Check([](const AnimationClipOverride& o) {
        return o.clip ? Refusal{} : Refusal{"clip", "expected the clip that replaces \"" + o.original + "\""};
    });
}

void AnimatorOverrideController::Describe(TypeBuilder<AnimatorOverrideController>& t) {
    t.Base<RuntimeAnimatorController>();
    t.Field("runtimeAnimatorController", &AnimatorOverrideController::base_);
    t.Field("overrides", &AnimatorOverrideController::overrides_);
}

}  // namespace sky
