#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace sky {

class MonoBehaviour;

// Delayed calls of one world, in game time. A call fires in the frame whose
// game time reaches its due time, in due order, then start order.
class InvokeScheduler {
public:
    void Add(MonoBehaviour& owner, const MethodKey& key, std::string name, std::function<void()> fn, double due, float repeatRate);
    // Cancels the owner's calls of a method (by key or by name); both empty: all of them.
    void Cancel(const MonoBehaviour& owner, const MethodKey* key, std::string_view name);
    bool IsInvoking(const MonoBehaviour& owner, const MethodKey* key, std::string_view name) const;
    void Run(double now);
    std::size_t count() const { return calls_.size(); }

private:
    struct Call {
        std::uint64_t seq;
        Ref<MonoBehaviour> owner;
        MethodKey key;
        std::string name;
        std::function<void()> fn;
        double due;
        float rate;
        bool cancelled = false;
    };
    static bool Matches(const Call& c, const MonoBehaviour& owner, const MethodKey* key, std::string_view name);
    std::vector<Call> calls_;
    std::uint64_t nextSeq_ = 1;
};

}  // namespace sky
