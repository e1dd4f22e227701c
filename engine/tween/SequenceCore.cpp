/*
 * Keeps tweens and callbacks as items on a timeline and plays them by moving a single time value.
 * Adding items extends the end and is refused after the start; Startup then sorts them. Each
 * Render turns the loop and position into a timeline time, and MoveTo drives the items touched
 * between the last shown time and the new one.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace sky::detail {

SequenceCore::SequenceCore() { ease = Ease::Linear; }

bool SequenceCore::Locked() const {
    if (!started) return false;
    Log::Warning("tween: a sequence cannot change once it has started");
    return true;
}

bool SequenceCore::Insert(float at, std::shared_ptr<TweenCore> tween) {
    if (!tween || Locked()) return false;
    if (tween->nested || tween->started || !tween->active) {
        Log::Warning("tween: only a fresh tween can go into a sequence");
        return false;
    }
    // Has to come before the span is read below, as the sequence's end is computed from it.
    if (tween->loops < 0) {
        Log::Warning("tween: an endless tween inside a sequence plays once");
        tween->loops = 1;
    }
    tween->nested = true;
    at = std::max(0.0f, at);
    Item item;
    item.start = at;
    item.tween = std::move(tween);
    end_ = std::max(end_, at + item.span());
    lastStart_ = at;
    items_.push_back(std::move(item));
    return true;
}

bool SequenceCore::InsertCallback(float at, std::function<void()> callback) {
    if (!callback || Locked()) return false;
    Item item;
    item.start = std::max(0.0f, at);
    item.callback = std::move(callback);
    end_ = std::max(end_, item.start);
    lastStart_ = item.start;
    items_.push_back(std::move(item));
    return true;
}

void SequenceCore::AppendInterval(float seconds) {
    if (Locked()) return;
    // Stores no item, but a following Join starts together with the gap.
    lastStart_ = end_;
    end_ += std::max(0.0f, seconds);
}

void SequenceCore::Startup() {
    // The stable sort keeps items with equal start times in the order they were added.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

void SequenceCore::Render(int loop, float pos, bool fire) {
    const float d = Duration();
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    if (loop != renderedLoop_) {
        // Yoyo needs no rewind, since each pass begins where the previous one ended. Going last to
        // first leaves the earliest child's start value in place when several write the same
        // target.
        if (renderedLoop_ >= 0 && loop > renderedLoop_ && loopType != LoopType::Yoyo) {
            // A new pass: every child back to its start, last first.
            for (auto it = items_.rbegin(); it != items_.rend(); ++it)
                if (it->tween) it->tween->GotoLocal(0.0f, false);
            // Lets callbacks and tweens at time 0 run again in the new pass.
            last_ = -1.0f;
        }
        renderedLoop_ = loop;
    }
    MoveTo(backwards ? d - pos : pos, fire);
}

void SequenceCore::MoveTo(float p, bool fire) {
    const float from = last_;
    last_ = p;
    // The range excludes the old time and includes the new one, so a callback at 2 fires on the
    // step 1.9 to 2.0 and not on 2.0 to 2.1. Checking active each round stops the walk once the
    // sequence is no longer active.
    if (p >= from) {
        for (std::size_t i = 0; i < items_.size() && active; ++i) {
            Item& it = items_[i];
            if (it.callback) {
                if (fire && from < it.start && it.start <= p) it.callback();
                continue;
            }
            const float end = it.start + it.span();
            // A step that jumps past a child's end still gives it its final position; after that
            // it is left alone.
            if (p >= it.start && from < end) it.tween->GotoLocal(std::min(p - it.start, it.span()), fire);
        }
    } else {
        // Going back, items are visited in reverse, and a child whose start is passed is set to
        // local time 0.
        for (std::size_t n = items_.size(); n-- > 0 && active;) {
            Item& it = items_[n];
            if (it.callback) {
                if (fire && p <= it.start && it.start < from) it.callback();
                continue;
            }
            const float end = it.start + it.span();
            if (p <= end && from > it.start) it.tween->GotoLocal(std::max(0.0f, p - it.start), fire);
        }
    }
}

}  // namespace sky::detail
