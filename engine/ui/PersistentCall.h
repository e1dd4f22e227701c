#pragma once
// An authored listener of a UIEvent: a method called by name on a target
// of the same scene file (a component's method from its class table, or
// "SetActive" on an object). The argument is the event's own (Dynamic),
// none, or a fixed value. Bool arguments travel as int 0/1.
//   {"target": {"ref": 7}, "method": "ShowSettings"}
//   {"target": {"ref": 3}, "method": "SetActive", "mode": "Bool", "boolArgument": false}
#include <string>

#include "engine/core/EnumTable.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeInfo.h"

namespace sky {

enum class ListenerMode { Dynamic = 0, Void = 1, Int = 2, Float = 3, String = 4, Bool = 5 };

template <>
struct EnumTraits<ListenerMode> {
    static constexpr EnumMember<ListenerMode> members[] = {
        {ListenerMode::Dynamic, "Dynamic"}, {ListenerMode::Void, "Void"},     {ListenerMode::Int, "Int"},
        {ListenerMode::Float, "Float"},     {ListenerMode::String, "String"}, {ListenerMode::Bool, "Bool"}};
};

struct PersistentCall {
    Ref<Object> target;
    std::string method;
    ListenerMode mode = ListenerMode::Dynamic;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;
    bool boolArgument = false;

    // Calls the method; false (with a logged error) when the target is gone
    // or has no such method.
    bool Invoke(const MessageArg& eventArgument) const;

    static void Describe(TypeBuilder<PersistentCall>& t);
};

}  // namespace sky
