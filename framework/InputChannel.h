#pragma once
// One logical input channel: its subscribers and the last value sent on it.
// Subscribers are callbacks bound to their targets' lifetimes; a dead one
// is skipped and dropped. A raise walks the list as it stood when the raise
// began.
#include <cstddef>

#include "engine/core/Callback.h"
#include "framework/EventChannel.h"
#include "framework/InputType.h"

namespace sky {

class InputChannel {
public:
    using Action = Callback<float>;

    explicit InputChannel(InputType type) : type_(type) {}

    InputType Type() const { return type_; }

    // Appends the callback; with callWithLastInput it is called at once
    // with the channel's last value.
    void Subscribe(const Action& action, bool callWithLastInput);
    // Removes the most recently added equal callback (same target and
    // method); an empty callback or one not subscribed changes nothing.
    void Unsubscribe(const Action& action);
    // Stores the value and calls every subscriber with it, in order. The
    // hub's rules (clamping, change filter) are applied before this.
    void Raise(float value);
    float GetLastValue() const { return lastValue_; }
    std::size_t SubscriberCount() const { return actions_.SubscriberCount(); }

private:
    InputType type_;
    EventChannel<float> actions_;
    float lastValue_ = 0.0f;
};

}  // namespace sky
