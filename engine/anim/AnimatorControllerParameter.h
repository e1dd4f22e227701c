/*
 * Holds one animator parameter as a plain record with a separate default for float, int and bool,
 * and gives the parameter kinds their authored spelling. The record is keyed by name: kKeyField
 * and RecordKey() must keep pointing at the same field.
 */
#pragma once
// A parameter of an animator controller: name (unique in the controller),
// kind and default value.
#include <string>

#include "engine/anim/AnimRecordCodec.h"
#include "engine/core/EnumTable.h"

namespace sky {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumTraits<AnimatorControllerParameterType> {
    static constexpr EnumMember<AnimatorControllerParameterType> members[] = {
        {AnimatorControllerParameterType::Float, "Float"},
        {AnimatorControllerParameterType::Int, "Int"},
        {AnimatorControllerParameterType::Bool, "Bool"},
        {AnimatorControllerParameterType::Trigger, "Trigger"}};
};

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    // Three separate fields, so changing `type` leaves the other defaults intact; Trigger has none
    // of its own.
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;

    static constexpr const char* kKeyField = "name";
    const std::string& RecordKey() const { return name; }

    static void Describe(TypeBuilder<AnimatorControllerParameter>& t);
};

template <>
struct FieldCodec<AnimatorControllerParameter> : detail::RecordCodec<AnimatorControllerParameter> {};

}  // namespace sky
