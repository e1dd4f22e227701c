#pragma once
// What an Animator plays: a controller, or an override of one. Both are data
// assets ({"type": "AnimatorController", "fields": {...}}) or made in code.
#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AnimationClip;
class AnimatorController;
struct AnimatorState;

class RuntimeAnimatorController : public DataAsset {
public:
    // The state machine (null when an override has lost its base).
    virtual const AnimatorController* stateMachine() const = 0;
    // The clip a state plays through this controller.
    virtual AnimationClip* ClipFor(const AnimatorState& state) const;

    static void Describe(TypeBuilder<RuntimeAnimatorController>& t);
};

}  // namespace sky
