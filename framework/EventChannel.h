#pragma once
// The subscriber list of an event channel. Each handler is bound to its
// target's lifetime: a handler whose target died is skipped and purged. A
// raise walks the list as it stood when the raise began, so handlers may
// subscribe or unsubscribe (for the next raise) while being called. The
// snapshot is shared, not copied: the list is copied only when it changes
// during a raise.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Callback.h"

namespace sky {

template <class... Args>
class EventChannel {
public:
    using Handler = Callback<Args...>;

    // Appends the handler; one added twice is called twice per raise.
    void Subscribe(Handler handler) { Mutable().push_back(std::move(handler)); }
    template <class T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Subscribe(Handler::Bind(target, method));
    }

    // Removes the most recently added equal handler (same target and method).
    void Unsubscribe(const Handler& handler) {
        const auto& list = *handlers_;
        for (std::size_t i = list.size(); i-- > 0;)
            if (list[i] == handler) {
                auto& m = Mutable();
                m.erase(m.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    template <class T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Unsubscribe(Handler::Bind(target, method));
    }

    // Calls every live handler once, in subscription order.
    void Invoke(Args... args) {
        const std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        bool sawDead = false;
        for (const Handler& h : *snapshot)
            if (!h(args...)) sawDead = true;
        if (sawDead) Purge();
    }

    // Live handlers.
    std::size_t SubscriberCount() const {
        return static_cast<std::size_t>(
            std::count_if(handlers_->begin(), handlers_->end(), [](const Handler& h) { return h.alive(); }));
    }
    void Purge() {
        if (std::none_of(handlers_->begin(), handlers_->end(), [](const Handler& h) { return !h.alive(); })) return;
        std::erase_if(Mutable(), [](const Handler& h) { return !h.alive(); });
    }
    void Clear() { handlers_ = std::make_shared<std::vector<Handler>>(); }

private:
    std::vector<Handler>& Mutable() {
        if (handlers_.use_count() > 1) handlers_ = std::make_shared<std::vector<Handler>>(*handlers_);
        return *handlers_;
    }

    std::shared_ptr<std::vector<Handler>> handlers_ = std::make_shared<std::vector<Handler>>();
};

}  // namespace sky
