/*
 * Pairs a subscriber list with the last value sent, so a late subscriber can catch up at once.
 */
#include "framework/InputChannel.h"

namespace sky {

void InputChannel::Subscribe(const Action& action, bool callWithLastInput) {
    actions_.Subscribe(action);
    if (callWithLastInput) action(lastValue_);
}

void InputChannel::Unsubscribe(const Action& action) {
    if (!action) return;
    actions_.Unsubscribe(action);
}

void InputChannel::Raise(float value) {
    // Stored before the calls, so a callback that reads the channel sees the new value.
    lastValue_ = value;
    actions_.Invoke(value);
}

}  // namespace sky
