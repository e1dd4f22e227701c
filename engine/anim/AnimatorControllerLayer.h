#pragma once
// One layer of an animator controller: its states, any-state transitions,
// default state, weight and whether the IK pass runs for it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorState.h"

namespace sky {

struct AnimatorControllerLayer {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    // Blend of this layer over the ones below (the first layer is always 1).
    float defaultWeight = 1.0f;
    bool ikPass = false;

    AnimatorState& AddState(std::string stateName, Ref<AnimationClip> clip = {});
    AnimatorState* FindState(std::string_view stateName);
    const AnimatorState* FindState(std::string_view stateName) const;
    AnimatorStateTransition& AddAnyStateTransition(std::string destination);

    static void Describe(TypeBuilder<AnimatorControllerLayer>& t);
};

template <>
struct FieldCodec<AnimatorControllerLayer> : detail::RecordCodec<AnimatorControllerLayer> {};

}  // namespace sky
