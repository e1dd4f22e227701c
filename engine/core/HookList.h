#pragma once
// Components registered for one per-frame hook, run in instance-id order
// (scene order, then creation order). Adds and removes during a run take
// effect safely: removed entries are skipped, added ones run from the next run.
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class HookList {
public:
    void Add(Component* c) { pending_.push_back({c->GetInstanceID(), c}); }
    void Remove(Component* c) {
        const InstanceId id = c->GetInstanceID();
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->c == c) { pending_.erase(it); return; }
        auto it = std::lower_bound(items_.begin(), items_.end(), id, [](const Entry& e, InstanceId v) { return e.id < v; });
        if (it != items_.end() && it->id == id && it->c) { it->c = nullptr; dirty_ = true; }
    }
    template <class F>
    void Run(F&& f) {
        Merge();
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (Component* c = items_[i].c) f(c);
    }
    std::size_t size() const { return items_.size() + pending_.size(); }

private:
    struct Entry {
        InstanceId id;
        Component* c;
    };
    void Merge() {
        if (dirty_) {
            std::erase_if(items_, [](const Entry& e) { return e.c == nullptr; });
            dirty_ = false;
        }
        if (!pending_.empty()) {
            std::sort(pending_.begin(), pending_.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
            const auto mid = items_.size();
            items_.insert(items_.end(), pending_.begin(), pending_.end());
            std::inplace_merge(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(mid), items_.end(),
                               [](const Entry& a, const Entry& b) { return a.id < b.id; });
            pending_.clear();
        }
    }
    std::vector<Entry> items_;
    std::vector<Entry> pending_;
    bool dirty_ = false;
};

}  // namespace sky
