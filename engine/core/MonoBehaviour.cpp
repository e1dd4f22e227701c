/*
 * Gives a component its routines and delayed calls by forwarding to the world's routine runner and
 * invoke scheduler. Every request passes the component itself as owner, or a handle got from an
 * earlier start, and no list is kept here. Calls by name first look the method up in the type
 * information, so that they also match calls registered by key.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace sky {

MonoBehaviour::~MonoBehaviour() = default;

RoutineHandle MonoBehaviour::StartRoutine(Routine routine) {
    // The attachment test comes first, so gameObject() is asked only of an attached component. The
    // refused routine is dropped, not kept for a later activation.
    if (!isAttached() || !gameObject().activeInHierarchy() || isDestroyPending()) {
        Log::Warning("routine not started: object \"{}\" is inactive", isAttached() ? gameObject().name() : name());
        return {};
    }
    return world().routines().Start(*this, std::move(routine));
}

void MonoBehaviour::StopRoutine(RoutineHandle handle) {
    if (handle) world().routines().Stop(handle.id);
}

void MonoBehaviour::StopAllRoutines() { world().routines().StopAll(*this); }

bool MonoBehaviour::IsRoutineRunning(RoutineHandle handle) const {
    return handle && world().routines().IsRunning(handle.id);
}

// Gives an empty string when the type has no information or does not list the method; such a call
// can then be matched by key only.
std::string MonoBehaviour::NameOf(const MethodKey& key) const {
    if (const TypeInfo* t = GetType())
        if (const MethodInfo* m = t->FindMethod(key)) return m->name;
    return {};
}

void MonoBehaviour::InvokeImpl(const MethodKey& key, std::string name, std::function<void()> fn, float delay, float rate) {
    // A negative delay counts as zero: at time 10, a delay of -2 is due at 10, not 8. Times are
    // game time, the clock Run is compared against.
    world().invokes().Add(*this, key, std::move(name), std::move(fn), world().time().time + std::max(0.0f, delay), rate);
}

bool MonoBehaviour::Invoke(std::string_view methodName, float delay) {
    const TypeInfo* t = GetType();
    const MethodInfo* m = t ? t->FindMethod(methodName) : nullptr;
    if (!m) {
        Log::Warning("Invoke: {} has no method named \"{}\"", t ? t->name : std::string("component"), methodName);
        return false;
    }
    // The raw this relies on the scheduler skipping calls whose owner reference has gone empty.
    // The rate of -1 makes it a single call, as only rates above 0 repeat.
    InvokeImpl(m->key, m->name, [this, m] { m->call(*this, {}); }, delay, -1.f);
    return true;
}

void MonoBehaviour::CancelInvokeImpl(const MethodKey& key, std::string_view name) {
    world().invokes().Cancel(*this, &key, name);
}

void MonoBehaviour::CancelInvoke(std::string_view methodName) {
    const TypeInfo* t = GetType();
    const MethodInfo* m = t ? t->FindMethod(methodName) : nullptr;
    world().invokes().Cancel(*this, m ? &m->key : nullptr, methodName.empty() ? std::string_view("\x01") : methodName);
}

// The null key and empty name select every call of this component.
void MonoBehaviour::CancelInvoke() { world().invokes().Cancel(*this, nullptr, {}); }

bool MonoBehaviour::IsInvokingImpl(const MethodKey& key, std::string_view name) const {
    return world().invokes().IsInvoking(*this, &key, name);
}

bool MonoBehaviour::IsInvoking(std::string_view methodName) const {
    const TypeInfo* t = GetType();
    const MethodInfo* m = t ? t->FindMethod(methodName) : nullptr;
    // The same swap as in CancelInvoke, so an empty name does not report on every pending call.
    return world().invokes().IsInvoking(*this, m ? &m->key : nullptr, methodName.empty() ? std::string_view("\x01") : methodName);
}

bool MonoBehaviour::IsInvoking() const { return world().invokes().IsInvoking(*this, nullptr, {}); }

}  // namespace sky
