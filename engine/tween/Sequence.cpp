/*
 * Forwards the chainable building calls to the shared sequence core, which keeps the timeline.
 * Each call returns the same handle, whether or not the core accepted the item.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceCore.h"

namespace sky {
namespace {
// Gives null for an empty handle or an inactive core, which turns the building calls into no-ops.
// The cast is unchecked, so the core must really be a SequenceCore.
detail::SequenceCore* Seq(const std::shared_ptr<detail::TweenCore>& core) {
    return core && core->active ? static_cast<detail::SequenceCore*>(core.get()) : nullptr;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = Seq(core_)) s->Insert(s->end(), tween.core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // After appending two one-second tweens, a join starts at 1, beside the second.
    if (auto* s = Seq(core_)) s->Insert(s->lastStart(), tween.core());
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    if (auto* s = Seq(core_)) s->Insert(atPosition, tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Seq(core_)) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = Seq(core_)) s->InsertCallback(s->end(), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (auto* s = Seq(core_)) s->InsertCallback(atPosition, std::move(callback));
    return *this;
}

}  // namespace sky
