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
    std::vector<std::uint64_t> due;
    for (auto& c : calls_)
        if (c.due <= now) due.push_back(c.seq);
    if (due.empty()) return;
    // Due order, then start order.
    std::sort(due.begin(), due.end(), [&](std::uint64_t a, std::uint64_t b) {
        auto fa = std::find_if(calls_.begin(), calls_.end(), [a](const Call& c) { return c.seq == a; });
        auto fb = std::find_if(calls_.begin(), calls_.end(), [b](const Call& c) { return c.seq == b; });
        return fa->due != fb->due ? fa->due < fb->due : a < b;
    });
    for (std::uint64_t seq : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [seq](const Call& c) { return c.seq == seq; });
        if (it == calls_.end() || it->cancelled || !it->owner) continue;
        std::function<void()> fn = it->fn;
        if (it->rate > 0) {
            it->due += it->rate;
        } else {
            it->cancelled = true;
        }
        fn();
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
}

}  // namespace sky
