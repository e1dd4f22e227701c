#pragma once
// The per-target countdowns of a damage volume (seconds until a target may
// be hit again), keyed by the target's instance id, which is never reused,
// in the order the targets were first met. Entries of destroyed targets
// are dropped as the timers run down, so a dead target is never touched.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "hero/IHittable.h"

namespace sky {

class TargetTimers {
public:
    struct Entry {
        Ref<IHittable> target;
        InstanceId id = 0;
        float timeLeft = 0.0f;
    };

    // The entry of the target, or null.
    Entry* Find(const IHittable& target);
    const Entry* Find(const IHittable& target) const;
    // The entry of the target, appended at 0 when it is new.
    Entry& Add(IHittable& target);
    void Remove(const IHittable& target);
    void Clear();
    // Every live entry above 0 loses dt; entries of destroyed targets are
    // dropped, and with dropExpired so are those at 0 or below.
    void Tick(float dt, bool dropExpired);

    const std::vector<Entry>& entries() const { return entries_; }

    // The key of a target: its object's instance id (0 when it is none).
    static InstanceId IdOf(const IHittable& target);
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    void Reindex();

    std::vector<Entry> entries_;
    std::unordered_map<InstanceId, std::size_t> index_;
};

}  // namespace sky
