#pragma once
// The enabled instances of one kind of render component, in the order they
// were enabled. Components add themselves in OnEnable and leave in OnDisable;
// removal is O(1) and the list is compacted on the next read.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace sky {

template <class T>
class RenderRegistry {
public:
    void Add(T& item) {
        const std::uint32_t key = detail::SlotOf(detail::AsObject(&item));
        if (auto it = index_.find(key); it != index_.end()) {
            if (items_[it->second] == Ref<T>(&item)) return;
            items_[it->second] = Ref<T>();  // a dead object's slot, now reused
            dirty_ = true;
        }
        index_[key] = items_.size();
        items_.emplace_back(&item);
    }
    void Remove(T& item) {
        const std::uint32_t key = detail::SlotOf(detail::AsObject(&item));
        auto it = index_.find(key);
        if (it == index_.end() || !(items_[it->second] == Ref<T>(&item))) return;
        items_[it->second] = Ref<T>();
        index_.erase(it);
        dirty_ = true;
    }
    // Live entries in enable order.
    const std::vector<Ref<T>>& items() {
        if (dirty_) Compact();
        return items_;
    }
    std::size_t size() const { return index_.size(); }

private:
    void Compact() {
        std::vector<Ref<T>> kept;
        kept.reserve(index_.size());
        index_.clear();
        for (auto& r : items_)
            if (T* p = r.Get()) {
                index_[detail::SlotOf(detail::AsObject(p))] = kept.size();
                kept.push_back(r);
            }
        items_ = std::move(kept);
        dirty_ = false;
    }

    std::vector<Ref<T>> items_;
    std::unordered_map<std::uint32_t, std::size_t> index_;
    bool dirty_ = false;
};

}  // namespace sky
