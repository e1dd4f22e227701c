/*
 * Carries out a listener stored as data: Invoke resolves the target, builds one argument from the
 * mode, then either switches a GameObject on or off or looks the method up by name in the target's
 * type table. Describe registers the fields under the key names used in scene data.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/GameObject.h"
#include "engine/core/RefCodec.h"
#include "engine/log/Log.h"

namespace sky {

void PersistentCall::Describe(TypeBuilder<PersistentCall>& t) {
    t.Field("target", &PersistentCall::target);
    t.Field("method", &PersistentCall::method);
    t.Field("mode", &PersistentCall::mode);
    t.Field("intArgument", &PersistentCall::intArgument);
    t.Field("floatArgument", &PersistentCall::floatArgument);
    t.Field("stringArgument", &PersistentCall::stringArgument);
    t.Field("boolArgument", &PersistentCall::boolArgument);
}

bool PersistentCall::Invoke(const MessageArg& eventArgument) const {
    Object* o = target.Get();
    if (!o) return false;  // the target is gone: nothing to call
    MessageArg arg;
    switch (mode) {
        case ListenerMode::Dynamic: arg = eventArgument; break;
        case ListenerMode::Void: break;
        case ListenerMode::Int: arg = intArgument; break;
        case ListenerMode::Float: arg = floatArgument; break;
        case ListenerMode::String: arg = stringArgument; break;
        // Sent as an int so that the get_if<int> test for SetActive recognizes it; false becomes 0
        // and switches the object off.
        case ListenerMode::Bool: arg = boolArgument ? 1 : 0; break;
    }
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (method == "SetActive") {
            // An argument that is neither int nor float, such as a string, leaves this true and
            // activates the object.
            bool on = true;
            if (const int* i = std::get_if<int>(&arg)) on = *i != 0;
            else if (const float* f = std::get_if<float>(&arg)) on = *f != 0;
            go->SetActive(on);
            return true;
        }
        Log::Error("UIEvent: objects only take \"SetActive\", not \"{}\" ({})", method, go->name());
        return false;
    }
    const TypeInfo* type = o->GetType();
    const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("UIEvent: no method \"{}\" on {} ({})", method, type ? type->name : std::string("unregistered type"),
                   o->name());
        return false;
    }
    // The result reports only that a method was found and called, not what it did.
    m->call(*o, arg);
    return true;
}

}  // namespace sky
