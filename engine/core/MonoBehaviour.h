#pragma once
// MonoBehaviour: the game's component base, with routines, delayed calls and
// named messages.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace sky {

class MonoBehaviour : public Behaviour {
public:
    ~MonoBehaviour() override;

    // Routines end when the object is deactivated or the component destroyed;
    // disabling the component does not stop them. Starting on an inactive
    // object does nothing and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Delayed calls count game time, survive deactivation and die with the
    // component. Several pending calls of one method are allowed.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        InvokeImpl(MethodKey::Of(method), NameOf(MethodKey::Of(method)),
                   [this, method] { (static_cast<T*>(this)->*method)(); }, delay, -1.f);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        InvokeImpl(MethodKey::Of(method), NameOf(MethodKey::Of(method)),
                   [this, method] { (static_cast<T*>(this)->*method)(); }, delay, rate);
    }
    // By the name registered in the class table; false when there is no such method.
    bool Invoke(std::string_view methodName, float delay);
    template <class T>
    void CancelInvoke(void (T::*method)()) { CancelInvokeImpl(MethodKey::Of(method), {}); }
    void CancelInvoke(std::string_view methodName);
    void CancelInvoke();
    template <class T>
    bool IsInvoking(void (T::*method)()) const { return IsInvokingImpl(MethodKey::Of(method), {}); }
    bool IsInvoking(std::string_view methodName) const;
    bool IsInvoking() const;

private:
    std::string NameOf(const MethodKey& key) const;
    void InvokeImpl(const MethodKey& key, std::string name, std::function<void()> fn, float delay, float rate);
    void CancelInvokeImpl(const MethodKey& key, std::string_view name);
    bool IsInvokingImpl(const MethodKey& key, std::string_view name) const;
};

}  // namespace sky
