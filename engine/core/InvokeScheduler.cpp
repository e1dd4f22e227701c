/*
 * Keeps the delayed calls in one flat list and fires those whose due time has come. Add appends
 * and Cancel only marks, while Run does all the erasing, so a callback may add or cancel calls
 * while Run walks its list of indices. A call added during a Run waits for the next one, even if
 * it is already due.
 */
#include "engine/core/InvokeScheduler.h"

#include <algorithm>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"

namespace sky {

void InvokeScheduler::Add(MonoBehaviour& owner, const MethodKey& key, std::string name, std::function<void()> fn,
                          double due, float repeatRate) {
    calls_.push_back(Call{nextSeq_++, Ref<MonoBehaviour>(&owner), key, std::move(name), std::move(fn), due, repeatRate});
}

bool InvokeScheduler::Matches(const Call& c, const MonoBehaviour& owner, const MethodKey* key, std::string_view name) {
    // With a null key and an empty name, every uncancelled call of the owner matches; otherwise a
    // match on either key or name is enough.
    if (c.cancelled || c.owner.Get() != &owner) return false;
    if (key && c.key == *key) return true;
    if (!name.empty() && c.name == name) return true;
    return !key && name.empty();
}

void InvokeScheduler::Cancel(const MonoBehaviour& owner, const MethodKey* key, std::string_view name) {
    for (auto& c : calls_)
        if (Matches(c, owner, key, name)) c.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const MonoBehaviour& owner, const MethodKey* key, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return Matches(c, owner, key, name); });
}

void InvokeScheduler::Run(double now) {
    now += kTimeTolerance;
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
    // Indices stay valid through the calls: new calls are only appended and
    // cancelled ones are only marked until the sweep below.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (calls_[i].due <= now) due.push_back(i);
    if (due.empty()) return;
    // Due order, then start order.
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        const Call& ca = calls_[a];
        const Call& cb = calls_[b];
        return ca.due != cb.due ? ca.due < cb.due : ca.seq < cb.seq;
    });
    for (std::size_t i : due) {
        Call& c = calls_[i];
        // A call fired earlier in this batch may have cancelled this one or ended its owner.
        if (c.cancelled || !c.owner) continue;
        // Copied because fn() may grow calls_, and the reallocation would destroy the stored
        // function while it runs.
        std::function<void()> fn = c.fn;
        if (c.rate > 0) {
            // Steps from the due time, not from now, so late frames add no drift: due 2.0 with
            // rate 0.5, run at 2.3, is next due at 2.5. It fires at most once per Run.
            c.due += c.rate;
        } else {
            c.cancelled = true;
        }
        fn();  // may append to calls_: `c` is not used after this
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
}

}  // namespace sky
