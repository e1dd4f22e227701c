#pragma once
// UIEvent<Args...>: the event of a widget (a click, a new value...).
// Authored listeners (PersistentCall, read from the scene) run first, then
// the listeners added by code. RemoveAllListeners removes only the ones
// added by code. A listener whose target died is skipped and dropped.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/PersistentCall.h"

namespace sky {

namespace detail {
inline MessageArg ToMessageArg() { return MessageArg(); }
template <class A>
MessageArg ToMessageArg(const A& arg) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, bool>) return arg ? 1 : 0;
    else if constexpr (std::is_integral_v<T>) return static_cast<int>(arg);
    else if constexpr (std::is_floating_point_v<T>) return static_cast<float>(arg);
    else if constexpr (std::is_convertible_v<T, std::string>) return std::string(arg);
    else return MessageArg();
}
template <class A, class B, class... More>
MessageArg ToMessageArg(const A&, const B&, const More&...) { return MessageArg(); }
int NextFreeListenerKey();
}  // namespace detail

template <class... Args>
class UIEvent {
public:
    // A member of a live object (removable with the same pair).
    template <class T>
    void AddListener(T* target, void (T::*method)(Args...)) {
        runtime_.Add(Callback<Args...>::Bind(target, method));
    }
    void AddListener(Callback<Args...> callback) { runtime_.Add(std::move(callback)); }
    // A plain function with no target: lives until RemoveAllListeners.
    void AddListener(std::function<void(Args...)> fn) {
        runtime_.Add(Callback<Args...>::Free(detail::NextFreeListenerKey(), std::move(fn)));
    }
    template <class T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        runtime_.Remove(Callback<Args...>::Bind(target, method));
    }
    void RemoveListener(const Callback<Args...>& callback) { runtime_.Remove(callback); }
    void RemoveAllListeners() { runtime_.Clear(); }

    void AddPersistentListener(PersistentCall call) { persistent_.push_back(std::move(call)); }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    std::size_t runtimeListenerCount() {
        runtime_.Purge();
        return runtime_.size();
    }

    void Invoke(Args... args) {
        if (!persistent_.empty()) {
            const MessageArg arg = detail::ToMessageArg(args...);
            const auto calls = persistent_;
            for (const PersistentCall& c : calls) c.Invoke(arg);
        }
        runtime_.Invoke(args...);
    }

private:
    template <class U, class E>
    friend struct FieldCodec;
    std::vector<PersistentCall> persistent_;
    CallbackList<Args...> runtime_;
};

// Authored as the array of its persistent calls.
template <class... Args>
struct FieldCodec<UIEvent<Args...>> {
    static bool Read(UIEvent<Args...>& out, const Json& v, LoadContext& ctx) {
        return FieldCodec<std::vector<PersistentCall>>::Read(out.persistent_, v, ctx);
    }
    static Json Write(const UIEvent<Args...>& e, SaveContext& ctx) {
        return FieldCodec<std::vector<PersistentCall>>::Write(e.persistent_, ctx);
    }
};

}  // namespace sky
