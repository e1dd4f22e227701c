#pragma once
// Callbacks bound to a target object's lifetime, for event channels, input
// subscriptions and UI listeners. Two callbacks are equal when their target
// and method are equal. A callback whose target died is skipped, and a
// CallbackList drops it.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace sky {

template <class... Args>
class Callback {
public:
    Callback() = default;

    // A member function of a live object: Callback<float>::Bind(this, &Hero::OnMove).
    template <class T>
    static Callback Bind(T* target, void (T::*method)(Args...)) {
        Callback c;
        c.target_ = Ref<Object>(detail::AsObject(target));
        c.hasTarget_ = true;
        c.key_ = MethodKey::Of(method);
        c.fn_ = [target, method](Args... a) { (target->*method)(a...); };
        return c;
    }
    // Any function kept alive by a target; `key` tells callbacks on one target apart.
    template <class T, class F>
    static Callback Bound(T* target, int key, F&& fn) {
        Callback c;
        c.target_ = Ref<Object>(detail::AsObject(target));
        c.hasTarget_ = true;
        c.key_ = MethodKey::Of(key);
        c.fn_ = std::forward<F>(fn);
        return c;
    }
    // A free function with no target (never dies); equal only to itself by key.
    template <class F>
    static Callback Free(int key, F&& fn) {
        Callback c;
        c.key_ = MethodKey::Of(key);
        c.fn_ = std::forward<F>(fn);
        return c;
    }

    bool alive() const { return fn_ && (!hasTarget_ || target_.IsAlive()); }
    explicit operator bool() const { return alive(); }
    // Calls when alive; false when the target is gone.
    bool operator()(Args... a) const {
        if (!alive()) return false;
        fn_(a...);
        return true;
    }
    bool operator==(const Callback& o) const {
        return hasTarget_ == o.hasTarget_ && target_ == o.target_ && key_ == o.key_;
    }
    const Ref<Object>& target() const { return target_; }

private:
    Ref<Object> target_;
    bool hasTarget_ = false;
    MethodKey key_;
    std::function<void(Args...)> fn_;
};

// Listeners raised over a snapshot: handlers may add or remove listeners while
// being called; dead targets are skipped and purged.
template <class... Args>
class CallbackList {
public:
    void Add(Callback<Args...> c) { items_.push_back(std::move(c)); }
    // Removes one equal listener (the most recently added).
    bool Remove(const Callback<Args...>& c) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (*it == c) {
                items_.erase(std::next(it).base());
                return true;
            }
        return false;
    }
    bool Contains(const Callback<Args...>& c) const { return std::find(items_.begin(), items_.end(), c) != items_.end(); }
    void Clear() { items_.clear(); }
    void Invoke(Args... a) {
        Purge();
        const auto snapshot = items_;
        for (const auto& c : snapshot) c(a...);
    }
    std::size_t size() const { return items_.size(); }
    void Purge() {
        std::erase_if(items_, [](const Callback<Args...>& c) { return !c.alive(); });
    }

private:
    std::vector<Callback<Args...>> items_;
};

}  // namespace sky
