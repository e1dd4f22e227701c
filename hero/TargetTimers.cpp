/*
 * Keeps the countdowns in a vector, in the order they were added, with a hash map from instance id
 * to vector position for quick lookup. Both must change together: adding records the new position,
 * while any erase shifts the later ones, so Remove and Tick end with a full Reindex.
 */
#include "hero/TargetTimers.h"

#include <algorithm>

namespace sky {

InstanceId TargetTimers::IdOf(const IHittable& target) {
    const auto* object = dynamic_cast<const Object*>(&target);
    return object ? object->GetInstanceID() : 0;
}

TargetTimers::Entry* TargetTimers::Find(const IHittable& target) {
    return const_cast<Entry*>(static_cast<const TargetTimers&>(*this).Find(target));
}

const TargetTimers::Entry* TargetTimers::Find(const IHittable& target) const {
    const auto it = index_.find(IdOf(target));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

// The reference points into the vector, so it holds only until the next Add, Remove, Clear or
// dropping Tick.
TargetTimers::Entry& TargetTimers::Add(IHittable& target) {
    if (Entry* e = Find(target)) return *e;
    const InstanceId id = IdOf(target);
    // Taken before the push, the size is the position the new entry will get.
    index_[id] = entries_.size();
    entries_.push_back(Entry{Ref<IHittable>(&target), id, 0.0f});
    return entries_.back();
}

void TargetTimers::Remove(const IHittable& target) {
    const auto it = index_.find(IdOf(target));
    if (it == index_.end()) return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    Reindex();
}

void TargetTimers::Clear() {
    entries_.clear();
    index_.clear();
}

void TargetTimers::Tick(float dt, bool dropExpired) {
    bool dropped = false;
    for (Entry& e : entries_) {
        if (!e.target) {
            // Only noted here; erasing inside the loop would upset the iteration.
            dropped = true;
            continue;
        }
        if (e.timeLeft > 0) e.timeLeft -= dt;
        if (dropExpired && e.timeLeft <= 0) dropped = true;
    }
    if (!dropped) return;
    std::erase_if(entries_, [dropExpired](const Entry& e) { return !e.target || (dropExpired && e.timeLeft <= 0); });
    Reindex();
}

void TargetTimers::Reindex() {
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].id] = i;
}

}  // namespace sky
