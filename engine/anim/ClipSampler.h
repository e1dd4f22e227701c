#pragma once
// Writes sampled clip channels to transforms, optionally blended with the
// pose already there (weight 1 replaces it). Axes without a curve keep their
// current value. Used by animators and timelines.
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace sky {

class Transform;

namespace detail {

void ApplyClipChannel(Transform& target, const ClipChannel& channel, const std::vector<ClipCurve>& curves,
                      float time, float weight);

}  // namespace detail
}  // namespace sky
