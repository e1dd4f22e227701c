#pragma once
// One layer of an animator controller: its states, any-state transitions,
// default state, weight and whether the IK pass runs for it. Read from a
// file, every state name it refers to must exist in it.
#include <deque>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorState.h"

namespace sky {

struct AnimatorControllerLayer {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::deque<AnimatorState> states;
    std::deque<AnimatorStateTransition> anyStateTransitions;
    // Blend of this layer over the ones below (the first layer is always 1).
    float defaultWeight = 1.0f;
    bool ikPass = false;

    AnimatorState& AddState(std::string stateName, Ref<AnimationClip> motion = {});
    AnimatorState* FindState(std::string_view stateName);
    const AnimatorState* FindState(std::string_view stateName) const;
    AnimatorStateTransition& AddAnyStateTransition(std::string destination);

    static void Describe(TypeBuilder<AnimatorControllerLayer>& t);
};

template <>
struct FieldCodec<AnimatorControllerLayer> : detail::RecordCodec<AnimatorControllerLayer> {};

}  // namespace sky
