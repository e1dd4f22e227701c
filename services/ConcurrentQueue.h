#pragma once
// A first-in first-out queue that any thread may push to and pop from.
#include <deque>
#include <mutex>
#include <optional>

namespace sky {

template <class T>
class ConcurrentQueue {
public:
    void Enqueue(T item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    std::optional<T> TryDequeue() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    bool IsEmpty() const {
        std::lock_guard lock(mutex_);
        return items_.empty();
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace sky
